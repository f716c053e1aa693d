#pragma once

#include "LtModeloU.h"

#include <QDate>

// The sheets of the daily cash book, newest day first. Only today's sheet can be created, and only after
// the latest one; only the latest sheet can be deleted.
class TFLtCaixa : public TFLtModelo {
    Q_OBJECT
public:
    TFLtCaixa();
    static const ListSpec& Spec();
    static constexpr int kScreen = 33;

    // The latest sheet's day; invalid when the book is empty.
    static QDate Ultima_Data();

    // Re-reads the sheets and moves to the day `data`; an invalid date does nothing.
    void Atualiza_QPrincipal(const QDate& data);

protected:
    void spIncluirClick() override;
    void spEditarClick() override;
    void spExcluirClick() override;
    void FormShow() override;

private:
    // Opens the sheet editor modally (a new sheet for today, or the day given) and returns to its day.
    void abreCaixa(bool inclusao, const QDate& data);
};
