/*
 * Loads the parameter data into pdata once the base class has read its own module data. The file
 * name is resolved under "Data", checked and opened, then parsed through a buffer that tracks the
 * line for error reports.
 */
#include "Count.h"

#include "Auxiliary.h"
#include "CountingStreamBuffer.h"
#include "FileText.h"
#include "Logging.h"

#include <fstream>
#include <istream>

Count::Count() {
    TRACE_OP(1, "Count::Count");
}

Count::~Count() {
    TRACE_OP(1, "Count::~Count");
}

// An empty name only reports: the parameter data keep their values.
bool Count::ReadModuleData() {
    TRACE_OP(1, "Count::ReadModuleData");
    // Must run first: pdataFile is named in the header that the base class reads.
    if (!Units::ReadModuleData())
        return false;
    if (qx::_loglevel >= 2)
        LOG_AT(LOG_ENGINE, false, DEBUG, 0, "Count::ReadModuleData", "in %s(), PdtFile() is %s",
               "Count::ReadModuleData", pdataFile.c_str());
    if (pdataFile.Length() == 0) {
        LOG_AT(LOG_ERROR, true, ERROR, ID_DATA, "Count::ReadModuleData", "%s is empty", pdataFile.c_str());
        return true;
    }
    const std::optional<CharString> path = GameFileChecked("Data", pdataFile);
    // When no path was resolved, the message falls back to the bare name.
    if (!path || !FileExists(*path)) {
        LOG_AT(LOG_ERROR, true, ERROR, ID_NOT_FOUND, "Count::ReadModuleData", "%s not found",
               filetext::ShownName(path ? path->c_str() : pdataFile.c_str()).c_str());
        return false;
    }
    LOG_AT(LOG_ENGINE, false, INFO, 1, "Count::ReadModuleData", "in %s(), opening %s for reading",
           "Count::ReadModuleData", path->c_str());
    std::ifstream file(path->c_str(), std::ios::binary);
    if (!file.is_open()) {
        LOG_AT(LOG_ERROR, true, ERROR, ID_OPEN, "Count::ReadModuleData", "%s file open error",
               filetext::ShownName(path->c_str()).c_str());
        return false;
    }
    // Wraps the file's own buffer, so file must outlive it; parsing has to go through in for
    // ReportLine to know the position.
    CountingStreamBuffer buffer(file.rdbuf());
    std::istream in(&buffer);
    // Shared flag, cleared so that an error from an earlier read does not carry over.
    qx::_data_error = false;
    if (!pdata.Read(in)) {
        ReportDataError(path->c_str(), buffer.ReportLine());
        return false;
    }
    return true;
}
