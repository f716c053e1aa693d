#pragma once

#include "CadModeloU.h"

class QLabel;
class TLookupField;

// A chart-of-accounts entry: name and financial group. The entries the transfer, the goods returns and
// the commission payments rely on are shown read-only and never changed or deleted here.
class TFCadConta : public TFCadModelo {
    Q_OBJECT
public:
    TFCadConta();
    static const EditorSpec& Spec();

    ui::DbEdit* edDescricao;
    ui::DbEdit* edCodigo;
    TLookupField* edGrupo;
    QLabel* lbObs;

protected:
    void FormShow() override;
    void qryTabelaBeforeEdit() override;
    void qryTabelaBeforeDelete() override;
    void qryTabelaAfterInsert() override;
    void qryTabelaAfterPost() override;

private:
    void recusaProtegida();
    void codigoMostrado();
};
