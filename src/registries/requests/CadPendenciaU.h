#pragma once

#include "CadModeloU.h"

class QLabel;
class QTimer;
class FieldGrid;
class TLookupField;
class DateTimeInput;
namespace ui {
class DbRadioGroup;
}

// What the request editors share: the request's inputs and the notice rules of a save.
class TFCadPendenciaBase : public TFCadModelo {
    Q_OBJECT
public:
    ui::DbComboBox* cbTipo;
    DateTimeInput* edInicio;
    DateTimeInput* edFim;
    DateTimeInput* edAlarme;
    ui::DbCheckBox* ckAlarme;
    ui::DbMemo* mmLocal;
    ui::DbMemo* mmDescricao;
    ui::DbMemo* mmResposta = nullptr;

protected:
    explicit TFCadPendenciaBase(const EditorSpec& spec);
    // The request's own inputs, in the order of the required-field messages.
    void addRequestInputs(FieldGrid& grid);
    // What stands beside the notice moment (nothing here).
    virtual void besideNotice(FieldGrid& grid) { (void)grid; }
    // An empty notice takes the start; a notice after the start is refused.
    void applyNoticeRules();
    // A column of the request as the database holds it now (another workstation may have changed it).
    QString storedValue(const QString& column);
};

// The author's request: to one user or, when new, to every user (one row each, saved together).
class TFCadPendencia : public TFCadPendenciaBase {
    Q_OBJECT
public:
    TFCadPendencia();
    static const EditorSpec& Spec();

    ui::DbRadioGroup* rgUsuarios;
    TLookupField* lkUsuario;
    ui::DbRadioGroup* rgRecebido;
    QLabel* lbRelogio;

    void acExcluirExecute() override;

protected:
    explicit TFCadPendencia(const EditorSpec& spec);
    void FormShow() override;
    void FormClose() override;
    void qryTabelaAfterInsert() override;
    void qryTabelaBeforeEdit() override;
    void qryTabelaBeforeDelete() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    void besideNotice(FieldGrid& grid) override;

private:
    void build();
    void recipientInputs();
    // The copies of a new request to every user after the first, on the request's own transaction.
    void insertCopies();
    // After a failed fan-out: nothing stays, and the request is back on screen as it was typed.
    void restoreUnsaved(const QList<QPair<QString, QVariant>>& values);

    QTimer* clock_;
    bool creating_ = false;
};

// The author's view of a request carried out: read-only, navigation and close only.
class TFCadPendencia_Realizado : public TFCadPendencia {
    Q_OBJECT
public:
    TFCadPendencia_Realizado();
    static const EditorSpec& Spec();

protected:
    void qryTabelaBeforeInsert() override;
    void qryTabelaBeforeEdit() override;
    void qryTabelaBeforeDelete() override;
};

// The recipient's request: only the answer and whether it was carried out can be changed.
class TFCadPendencia_Recebe : public TFCadPendenciaBase {
    Q_OBJECT
public:
    TFCadPendencia_Recebe();
    static const EditorSpec& Spec();

    ui::DbEdit* edEnvio;
    ui::DbEdit* edCodigo;
    DateTimeInput* edCadastro;
    ui::DbRadioGroup* rgRealizado;

protected:
    explicit TFCadPendencia_Recebe(const EditorSpec& spec);
    void FormShow() override;
    void qryTabelaBeforeInsert() override;
    void qryTabelaBeforeDelete() override;
    void qryTabelaBeforePost() override;
};

// A finished request received: no more changes once the author has been told.
class TFCadPendencia_RecebeFim : public TFCadPendencia_Recebe {
    Q_OBJECT
public:
    TFCadPendencia_RecebeFim();
    static const EditorSpec& Spec();

protected:
    void qryTabelaBeforeEdit() override;
};
