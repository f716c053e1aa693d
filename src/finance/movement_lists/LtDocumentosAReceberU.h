#pragma once

#include "LtModeloU.h"

#include <QString>

// The documents whose payment is still open, each list on its own document table: edited in the
// document's own editor, never added here, deleted only by a group "A" and only while the document has
// neither a movement group nor an NF-e, through the document's own deletion.
class TFLtDocumentoAReceber : public TFLtModelo {
    Q_OBJECT
public:
    static const QString kComMovimentoOuNFe;

protected:
    void spIncluirClick() override;
    void spExcluirClick() override;
    TFLtDocumentoAReceber(const ListSpec& spec, QString filtroFixo);
    void FormShow() override;
    // The document's own deletion, questions included; false when refused or answered "Não".
    virtual bool excluiDocumento(int codigo) = 0;

private:
    QString filtroFixo_;
    QString tabela_;
};

// "O.S. À Receber": unpaid service orders that are not courtesy, whatever their state.
class TFLtOSAReceber : public TFLtDocumentoAReceber {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    static const QString kFiltroFixo;
    TFLtOSAReceber();

protected:
    void FormShow() override;
    TFCadModelo* createEditor() override;
    bool excluiDocumento(int codigo) override;

private:
    void escondeValores();
};

// "Venda À Receber": unpaid consolidated sales that are not courtesy, with payment condition and
// salesperson.
class TFLtVENDAAReceber : public TFLtDocumentoAReceber {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    static const QString kFiltroFixo;
    TFLtVENDAAReceber();

protected:
    bool excluiDocumento(int codigo) override;
};

// "Compras À Pagar": unpaid purchases (goods entries and returns never).
class TFLtCompraAReceber : public TFLtDocumentoAReceber {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    static const QString kFiltroFixo;
    TFLtCompraAReceber();

protected:
    bool excluiDocumento(int codigo) override;
};
