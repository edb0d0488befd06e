/*
 * Builds widgets for a caller's layout and names them by their control ids, so that they can be
 * found by object name later. The functions keep no state; the caller gets the slider or button
 * back to connect it.
 */
#include "SideChoiceParts.h"

#include "Auxiliary.h"
#include "Logging.h"
#include "Misc.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace sidechoice {

QSlider* AddAdvantageRow(QVBoxLayout* layout, QWidget* parent, int sliderId, const int (&labelIds)[2]) {
    TRACE_OP(2, "sidechoice::AddAdvantageRow");
    layout->addWidget(new QLabel("Advantage", parent), 0, Qt::AlignHCenter);
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::number(sliderId));
    // The end labels show the distance from the middle, not the slider's value: 0 and 200 both
    // stand under "100", and 100 stands over "0".
    slider->setRange(0, 200);
    slider->setTickInterval(10);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setValue(100);
    layout->addWidget(slider);
    auto* ends = new QGridLayout;
    for (int side = 0; side < 2; ++side) {
        auto* label = new QLabel(SideName(side), parent);
        label->setObjectName(QString::number(labelIds[side]));
        // Sides 0 and 1 go to columns 0 and 2, which leaves column 1 free for the middle label.
        ends->addWidget(label, 0, side * 2, side == 0 ? Qt::AlignLeft : Qt::AlignRight);
        ends->addWidget(new QLabel("100", parent), 1, side * 2, side == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    ends->addWidget(new QLabel("0", parent), 1, 1, Qt::AlignHCenter);
    // The grid was made without a parent; adding it hands its ownership to the outer layout.
    layout->addLayout(ends);
    return slider;
}

QPushButton* AddButton(QBoxLayout* row, int id, const char* text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    row->addWidget(button);
    return button;
}

} // namespace sidechoice
