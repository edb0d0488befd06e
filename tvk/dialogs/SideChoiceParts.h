#pragma once
// The rows that the side-choice dialogs of a new battle share: the advantage slider between the two
// sides' names, and their push buttons.
class QBoxLayout;
class QPushButton;
class QSlider;
class QVBoxLayout;
class QWidget;

namespace sidechoice {

// A push button named by its control id, added to the row.
QPushButton* AddButton(QBoxLayout* row, int id, const char* text, QWidget* parent);
// The "Advantage" caption, the slider (0..200, even at 100) and its end labels, each side's name over
// "100" and "0" between; the labels take their control ids from labelIds.
QSlider* AddAdvantageRow(QVBoxLayout* layout, QWidget* parent, int sliderId, const int (&labelIds)[2]);

} // namespace sidechoice
