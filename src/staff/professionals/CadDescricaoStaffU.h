#pragma once

#include "CadModeloU.h"

// A name registry of the staff (job titles, departments): a description that must be filled and must
// not repeat another row's; the database assigns the key.
class TFCadDescricaoStaff : public TFCadModelo {
    Q_OBJECT
public:
    ui::DbEdit* edCodigo;
    ui::DbEdit* edDescricao;

protected:
    // The label of the description and the message for a description another row already has.
    TFCadDescricaoStaff(const EditorSpec& spec, const QString& rotulo, const QString& repetida);

    void qryTabelaBeforePost() override;

private:
    QString table_, key_, repetida_;
};
