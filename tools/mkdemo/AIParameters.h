#pragma once
// The computer opponent's parameter file "main.ai", with the default value of every parameter for
// both sides.
#include <iosfwd>

namespace mkdemo {

bool WriteAIParameters(std::ostream& out);

} // namespace mkdemo
