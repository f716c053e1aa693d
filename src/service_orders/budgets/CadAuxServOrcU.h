#pragma once

#include "RelModeloU.h"

#include <QVariant>

class DocumentLineEditor;
class QLineEdit;
class TFCadOrcamento;
namespace db {
class Query;
}

// "Serviço do Orçamento": the service-line window on the budget's service list: the catalogue service by
// reference or name, its group and sub-group, and the value row. No dates, done mark, memo or commissions.
class TFCadAuxServOrc : public TFRelModelo {
    Q_OBJECT
public:
    explicit TFCadAuxServOrc(TFCadOrcamento& orcamento);

    DocumentLineEditor* editor = nullptr;
    QLineEdit* edGrupo;
    QLineEdit* edSubGrupo;

    void spOkClick() override;      // "Salvar"
    void spCancelaClick() override; // "Fechar"

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void serviceChanged();
    bool editando();
    db::Query& line();

    TFCadOrcamento& orcamento_;
    QVariant shownService_;
    bool following_ = false;
};
