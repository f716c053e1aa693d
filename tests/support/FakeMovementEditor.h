/*
 * Gives document tests a movement that posts to the real tables without the real editor. The
 * opener fills the properties before the insert; the insert hook copies most of them into the new
 * TBL_MOVIMENTO row. Once that row is posted, a second hook adds one item carrying the amount and
 * updates the origin document. Amount and document key come straight from the members at that
 * point, so they must still hold the prefill when the post happens.
 */
#pragma once

#include "CadModeloU.h"
#include "Clock.h"
#include "ModuloU.h"
#include "Money.h"

#include <QDate>

// Stands in for the movement editor: a new movement takes the prefill, its post writes the document's
// link and paid state into `tabela` (settled when born settled), as the financial side does.
class FakeMovementEditor : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(QString Tipo_DC MEMBER Tipo_DC)
    Q_PROPERTY(QString Num_Doc MEMBER Num_Doc)
    Q_PROPERTY(QString Historico MEMBER Historico)
    Q_PROPERTY(db::Money Valor MEMBER Valor)
    Q_PROPERTY(QDate Dt_Faturamento MEMBER Dt_Faturamento)
    Q_PROPERTY(QDate Dt_Baixa MEMBER Dt_Baixa)
    Q_PROPERTY(int Cod_Contato MEMBER Cod_Contato)
    Q_PROPERTY(int Cod_CondPag MEMBER Cod_CondPag)
    Q_PROPERTY(int Cod_Conta_Fin MEMBER Cod_Conta_Fin)
    Q_PROPERTY(int Cod_Tipo_Fatura MEMBER Cod_Tipo_Fatura)
    Q_PROPERTY(int Origem MEMBER Origem)
    Q_PROPERTY(int Ch_Origem MEMBER Ch_Origem)
    Q_PROPERTY(int Origem_Sec MEMBER Origem_Sec)
    Q_PROPERTY(int Ch_Origem_Sec MEMBER Ch_Origem_Sec)
public:
    explicit FakeMovementEditor(const QString& tabela) : tabela_(tabela) {
        setWindowTitle("Cadastro de Movimento");
        Tag = 9005;
        qryTabela.setSQL(
            "select NUM_DOC, COD_MOVIMENTO, PARCELA, TIPO_DC, HISTORICO, DT_FATURAMENTO, "
            "DT_VENCIMENTO, BAIXA, DT_BAIXA, CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_CONDPAG, "
            "ORIGEM, CH_ORIGEM from TBL_MOVIMENTO where COD_MOVIMENTO = :cod");
        upTabela.setTable("TBL_MOVIMENTO", {"COD_MOVIMENTO"});
        keyGenerator = "GEN_COD_MOVIMENTO";
    }
    QString Tipo_DC, Num_Doc, Historico;
    db::Money Valor;
    QDate Dt_Faturamento, Dt_Baixa;
    // An unset code stays -1 and is used as it is: with Ch_Origem at -1 the update after the post
    // looks for CODIGO = -1.
    int Cod_Contato = -1, Cod_CondPag = -1, Cod_Conta_Fin = -1, Cod_Tipo_Fatura = -1, Origem = -1,
        Ch_Origem = -1, Origem_Sec = -1, Ch_Origem_Sec = -1;

protected:
    void qryTabelaAfterInsert() override {
        TFCadModelo::qryTabelaAfterInsert();
        auto set = [this](const char* name, const QVariant& v) { qryTabela.FieldByName(name).setValue(v); };
        set("NUM_DOC", Num_Doc);
        set("PARCELA", 1);
        set("TIPO_DC", Tipo_DC);
        set("HISTORICO", Historico);
        set("DT_FATURAMENTO", Dt_Faturamento);
        set("DT_VENCIMENTO", Dt_Faturamento);
        set("BAIXA", Dt_Baixa.isValid() ? "S" : "N");
        if (Dt_Baixa.isValid()) set("DT_BAIXA", Dt_Baixa);
        set("CH_COD_CONTATO", Cod_Contato);
        set("CH_COD_TIPO_FATURA", 2);
        set("CH_COD_CONDPAG", Cod_CondPag);
        set("ORIGEM", Origem);
        set("CH_ORIGEM", Ch_Origem);
    }
    void qryTabelaAfterPost() override {
        // Sharing ibtTabela with the movement makes the item and the document's link commit or
        // roll back together with it.
        db::Query q(&Modulo->Conect, &ibtTabela);
        const int key = keyField().AsInteger();
        q.setSQL("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES "
                 "(GEN_ID(GEN_COD_ITENS_MOV, 1), :V, 15, :M)");
        q.ParamByName("V").setAsMoney(Valor);
        q.ParamByName("M").setAsInteger(key);
        q.ExecSQL();
        // A table name cannot be a bound parameter, so it is concatenated; the table needs the
        // columns CODIGO, CHCOD_MOVIMENTO, PAG and DATAPAG.
        q.setSQL("UPDATE " + tabela_ + " SET CHCOD_MOVIMENTO = :G, PAG = :P, DATAPAG = :D WHERE CODIGO = :C");
        // the movement's bookkeeping on its document, as the real editor keeps it
        q.declareProgramOwn();
        // Read from the posted row, not from Dt_Baixa, so a BAIXA changed before the post decides.
        const bool pago = qryTabela.FieldByName("BAIXA").AsString() == "S";
        q.ParamByName("G").setAsInteger(key);
        q.ParamByName("P").setAsString(pago ? "S" : "N");
        // The payment date is the clock's day, not Dt_Baixa: settled on the 10th but posted on the
        // 15th gives the 15th. An open movement writes NULL, clearing an earlier date.
        q.ParamByName("D").setValue(pago ? QVariant(os::Clock::today()) : QVariant());
        q.ParamByName("C").setAsInteger(Ch_Origem);
        q.ExecSQL();
        TFCadModelo::qryTabelaAfterPost();
    }

private:
    QString tabela_;
};
