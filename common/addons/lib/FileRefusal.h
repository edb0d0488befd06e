#pragma once
// What a person is told of a file that was named to be opened and cannot be: one box captioned
// "File Error" that names the file and says why in plain words, as the report of a damaged file's data
// (ReportDataError) does; the log keeps the technical line. The name shows as filetext::ShownName has it,
// in the box and in the log alike.
#include <string>

// Logs "%s not found" (ERROR 100, error log) and returns the box's text.
std::string MissingFileText(const char* path, const char* function);
// Logs "%s file open error" (ERROR 102, error log) and returns the box's text, with the reason the
// system gave for the open that failed (its errno, taken at once; 0 for none).
std::string UnopenedFileText(const char* path, const char* function, int error);
// Shows the text in the box, unless the run is unattended; inside a NestedRead it is kept instead.
void ShowFileError(const std::string& text);
// The log line and the box at once.
void ReportMissingFile(const char* path, const char* function);
void ReportUnopenedFile(const char* path, const char* function, int error);

// A file that another file names is read as a part of it (the map, the order of battle, the parameter data
// and the A/I file of a scenario, the base map of a sub-map): while one of these lives, what ShowFileError
// is given is kept rather than shown, and the report of the file that names it (DataErrorReport) tells both
// in its one box. The log keeps each file's own line.
class NestedRead {
public:
    NestedRead();
    ~NestedRead();
    NestedRead(const NestedRead&) = delete;
    NestedRead& operator=(const NestedRead&) = delete;

    // True while one lives.
    static bool Active();
};

// The refusal a NestedRead kept, for the report of the file that names it; empty when none.
const std::string& InnerRefusal();
void ForgetInnerRefusal();
