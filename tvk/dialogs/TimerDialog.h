#pragma once
// "Timer Dialog": the host's turn time in minutes for each side of a network game.
#include "OneLineDialog.h"

#include <cstdint>
#include <optional>
#include <string>

class TimerDialog : public OneLineDialog {
    Q_OBJECT
public:
    // A day: a longer turn time would overflow the window timer's milliseconds.
    static constexpr int MaxMinutes = 1440;

    TimerDialog(int minutes, QWidget* parent);

    // The number a text begins with, as the C library's atoi reads it (blanks, a sign, digits), held in
    // 0..MaxMinutes; nothing when the text does not begin with a number.
    static std::optional<int> ReadMinutes(const std::string& text);

    // Shown when the dialog starts; read from the edit when it goes, 0 without a number.
    int minutes;

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
};
