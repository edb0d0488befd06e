#pragma once
// The players of one side, one line each: the position's picture, the name in bold for the commander,
// in red for a player who is done with the phase. Each line keeps its player's flags.
#include "CharString.h"

#include <QListWidget>
#include <QPixmap>
#include <vector>

class PlayerList : public QListWidget {
    Q_OBJECT
public:
    static constexpr int ItemHeight = 14;
    // The name starts this far right of the line's left edge, clear of the picture.
    static constexpr int TextIndent = 20;

    PlayerList(int side, QWidget* parent);

    void AddPlayer(const CharString& name, int flags);
    int Flags(int row) const;
    // The picture of a position from 1; position 0 is the picture of nobody. Null past the strip.
    QPixmap Picture(int position) const;
    int Side() const { return side_; }

private:
    int side_;
    std::vector<QPixmap> pictures_;
};
