#pragma once
// The tool bars' pictures: a small pictogram per command that says what it does, drawn on a 20-unit
// square so that it reads at every button size.
#include <QPainter>
#include <QRectF>

// Which program's commands an id names: the same number means different commands in each program.
enum class CommandSet { Game, Editor, Submap };

// Paints the pictogram of a command into a square; false when the command has none.
bool PaintPictogram(QPainter& p, const QRectF& square, CommandSet set, int id);
