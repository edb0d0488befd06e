#pragma once
// The last box a scripted run showed, read so that a box that never came fails the test where it stands:
// the back of an empty list would end the whole run instead.
#include "ScriptedUiServices.h"

#include <gtest/gtest.h>

namespace test_support {

inline const qx::ScriptedUiServices::Question& LastBox(const qx::ScriptedUiServices& ui) {
    static const qx::ScriptedUiServices::Question none{"(no box was shown)", "(no box was shown)", 0};
    if (ui.Questions().empty()) {
        ADD_FAILURE() << "no box was shown";
        return none;
    }
    return ui.Questions().back();
}

} // namespace test_support
