/*
 * Keeps the flags, filter, default names, folder and binary mode of a data file choice. A null
 * text becomes an empty one, in the constructor and in the setters; default name and folder start
 * empty.
 */
#include "Logging.h"
#include "xmfc/Window.h"

XCData::XCData(int flags_, const char* filter_, const char* defaultExtension_, bool binaryMode_)
    : flags(flags_), filter(filter_ ? filter_ : ""),
      defaultExtension(defaultExtension_ ? defaultExtension_ : ""), defaultName(""), folder(""),
      binaryMode(binaryMode_) {
    TRACE_OP(4, "XCData::XCData");
}

void XCData::SetDefaultExtension(const char* text) {
    defaultExtension = text ? text : "";
}

void XCData::SetDefaultName(const char* text) {
    defaultName = text ? text : "";
}

void XCData::SetFilter(const char* text) {
    filter = text ? text : "";
}

void XCData::SetFolder(const char* text) {
    folder = text ? text : "";
}
