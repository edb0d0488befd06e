#pragma once
// The text of the parameter report: the loaded battle's rule parameters as tab-separated lines ending
// in CR LF, which the parameter dialog shows read-only.
#include <string>

class Units;

class ParameterReport {
public:
    static std::string FillReport(const Units& engine);
};
