/*
 * A sunken label whose setNumber() keeps the number and shows the text that the static textFor()
 * makes of it.
 */
#include "ScreenNumberLabel.h"

namespace ui {

ScreenNumberLabel::ScreenNumberLabel(QWidget* parent) : QLabel(parent) {
    setToolTip(
        QStringLiteral("Informativo do núm. ref. a esta tela para ajudar a localizar a tela em permissões "
                       "de grupo de usuários."));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QString ScreenNumberLabel::textFor(int number) {
    // 12 gives " N. TELA: 12"; 0 gives an empty text.
    return number < 1 ? QString() : QStringLiteral(" N. TELA: ") + QString::number(number);
}

void ScreenNumberLabel::setNumber(int number) {
    number_ = number;
    setText(textFor(number));
}

} // namespace ui
