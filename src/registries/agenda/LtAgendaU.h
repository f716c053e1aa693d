#pragma once

#include "LtModeloU.h"

#include <QPixmap>
#include <optional>

// The appointments of every user, newest first, with the done/pending selection and its legend. Opened by
// the alarm check it shows only the user's due alarms, without the selection, paging and filter bars.
class TFLtAgenda : public TFLtModelo {
    Q_OBJECT
public:
    TFLtAgenda();
    static const ListSpec& Spec();

    QToolButton* spConfAgenda;

    // The alarm check's opening: this fixed condition alone, bars hidden.
    void Filtra_Alarmes(const QString& filtroFixo);
    void spConfAgendaClick();

    // The pictures of the REALIZADO and ALARME cells: the first for "S", the second for "N".
    static QPixmap Figura(bool sim);

protected:
    void FormShow() override;

private:
    void aplicaAlarmes();
    std::optional<QString> filtroAlarmes_;
    bool mostrada_ = false;
};
