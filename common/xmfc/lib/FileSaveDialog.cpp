/*
 * Differs from the open dialog by one flag in the request, which must be set before the inherited
 * DoModal passes it on.
 */
#include "Logging.h"
#include "xmfc/FileDialog.h"

XCFileSaveDialog::XCFileSaveDialog(const char* folder, const char* defaultExtension, const char* defaultName,
                                   int flags, const char* filter, QWidget* owner)
    : XCFileOpenDialog(folder, defaultExtension, defaultName, flags, filter, owner) {
    TRACE_OP(1, "XCFileSaveDialog::XCFileSaveDialog");
    request_.save = true;
}
