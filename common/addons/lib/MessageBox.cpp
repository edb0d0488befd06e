/*
 * Answers a box through the installed hook, or with the type's default button when none is set.
 * ShowBox consults the single hook that SetMessageBoxHook replaces, so installing an empty one
 * brings the default answers back.
 */
#include "MessageBox.h"

namespace {
qx::MessageBoxHook& Hook() {
    static qx::MessageBoxHook hook;
    return hook;
}
} // namespace

namespace qx {

int DefaultButton(unsigned type) {
    const unsigned buttons = type & MB_TYPEMASK;
    // MB_DEFBUTTON2 is 0x100 and gives 1 here, so MB_YESNO with it answers IDNO.
    const unsigned chosen = (type & MB_DEFMASK) >> 8; // 0 first, 1 second, 2 third
    switch (buttons) {
    case MB_OKCANCEL:
        return chosen == 1 ? IDCANCEL : IDOK;
    case MB_YESNO:
        return chosen == 1 ? IDNO : IDYES;
    case MB_YESNOCANCEL:
        return chosen == 2 ? IDCANCEL : chosen == 1 ? IDNO : IDYES;
    default:
        return IDOK;
    }
}

void SetMessageBoxHook(MessageBoxHook hook) {
    Hook() = std::move(hook);
}

int ShowBox(const char* text, const char* caption, unsigned type) {
    if (Hook())
        return Hook()(text ? text : "", caption ? caption : "", type);
    return DefaultButton(type);
}

} // namespace qx
