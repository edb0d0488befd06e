#pragma once
// The message-box service: the programs install a real one; without it every box answers
// with its default button at once (tests, unattended runs).
#include <functional>

enum MessageBoxType : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_TYPEMASK = 0xF,
    MB_ICONMASK = 0xF0,
    MB_DEFMASK = 0xF00,
};

enum MessageBoxResult { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

namespace qx {
using MessageBoxHook = std::function<int(const char* text, const char* caption, unsigned type)>;
void SetMessageBoxHook(MessageBoxHook hook);
// The button a box of this type answers with when nobody is asked.
int DefaultButton(unsigned type);
// Shows a box through the installed service, without tracing or pausing anything.
int ShowBox(const char* text, const char* caption, unsigned type);
} // namespace qx
