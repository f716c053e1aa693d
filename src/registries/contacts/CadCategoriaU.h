#pragma once

#include "CadModeloU.h"

class QLabel;

// The contact categories. Codes 1 to 8 are the system's own: shown read-only, never changed or deleted.
class TFCadCategoria : public TFCadModelo {
    Q_OBJECT
public:
    TFCadCategoria();
    static const EditorSpec& Spec();
    // A system category (1 to 8).
    static bool Categoria_Protegida(const QVariant& code);
    static const QString Msg_Protegida;

    ui::DbEdit* edDescricao;
    ui::DbEdit* edCodigo;
    ui::DbEdit* edSegmento;
    QLabel* lbObs;

    void acExcluirExecute() override;

protected:
    void qryTabelaBeforeEdit() override;
    void qryTabelaAfterInsert() override;

private:
    void codeShown();
};
