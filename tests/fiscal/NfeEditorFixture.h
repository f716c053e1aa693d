/*
 * Seeds a scratch database for tests of the NF-e editor and gives them the steps to work it. SetUp
 * lays down the contacts and the sale; nota() writes a note of that sale, and volume(), lacre()
 * and item() hang further rows on it by key. abre() then shows the editor on a note, salva() saves
 * through the keyboard, and venda() and nfe() read the stored result back from the database
 * instead of from the window.
 */
#pragma once

#include "CadNfe_saidaU.h"
#include "CoreFixture.h"
#include "Database.h"
#include "Transaction.h"
#include "WindowInput.h"

#include <QTest>

// The NF-e editor on a private database: customer 9301, carrier 9302 and sale 9401 of that customer, the
// editor registered under its class name with every right.
class NfeEdTest : public CoreTest {
protected:
    // SetUp spells this key out in its INSERT, so the two must change together.
    static constexpr int kVenda = 9401;

    void SetUp() override {
        CoreTest::SetUp();
        FormRegistry::add<TFCadNfe_saida>();
        setRights(TFCadNfe_saida::kScreen, "X", "X", "X", "X");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (9301, 'MARIA NFE', "
             "'MARIA', 1)");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TP_TRANSPORTADORA) VALUES "
             "(9302, 'TRANSPORTES NFE', 'TNFE', 2, 'S')");
        exec("INSERT INTO TBL_VENDA (CODIGO, TIPO, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG) "
             "VALUES (9401, 2, '2026-12-01', '2026-12-01', 9301, 1, 1)");
        // natureza() looks a nature up by CFOP alone, without regard to ATIVO.
        exec("UPDATE TBL_NATUREZA_OP SET ATIVO = 'A' WHERE CFOP = '5352'");
    }

    // A note of the sale in a state; `mais` and `valores` add columns. The sale points to it.
    void nota(int codigo, const QString& estado, const QString& mais = {}, const QString& valores = {}) {
        // `mais` and `valores` are spliced in as written, so each starts with a comma and both
        // hold the same number of entries. `mais` goes in first; a percent marker inside it would
        // be taken by the later arg() calls.
        exec(QString(
                 "INSERT INTO TBL_NFE (CODIGO, ORIGEM, CHORIGEM, TPNF_B11, CHCLIENTE, CHCONDPAG, CHUSUARIO, "
                 "CODMUNICIPIO_FG_B12, STATUS_NFE_CURTO, STATUS_NFE, NFE_XML, IDNOTA, HISTORICO%1) VALUES "
                 "(%2, 'V', %3, 1, 9301, 1, 1, '3550308', '%4', '%5', '<NFe/>', 'NFe3526', 'VENDA'%6)")
                 .arg(mais)
                 .arg(codigo)
                 .arg(kVenda)
                 .arg(estado, textoEstado(estado), valores));
        // A second call moves the sale to the newer note; the earlier note stays in TBL_NFE.
        exec(QString("UPDATE TBL_VENDA SET CHNF_2 = %1 WHERE CODIGO = %2").arg(codigo).arg(kVenda));
    }
    // A letter other than these four gets the processing text, so a mistyped state does not fail
    // here.
    static QString textoEstado(const QString& estado) {
        if (estado == "N") return "NFE AGUARDANDO VALIDACAO";
        if (estado == "G") return "NFE AGUARDANDO ENVIO";
        if (estado == "E") return "AUTORIZADO O USO DA NF-E";
        if (estado == "C") return "NFE CANCELADA";
        return "NFE EM PROCESSAMENTO";
    }
    // `qtd` enters the SQL unquoted and must be a number or NULL.
    void volume(int codigo, int nota, const QString& especie, const QString& qtd) {
        exec(
            QString("INSERT INTO TBL_NF_GRUPOVOLUME_X26 (CODIGO, CH_COD_NF2, QTDVOL_X27, ESPECIE_X28) VALUES "
                    "(%1, %2, %3, '%4')")
                .arg(codigo)
                .arg(nota)
                .arg(qtd, especie));
    }
    // `volume` is the key given to volume(), not the note's.
    void lacre(int codigo, int volume, const QString& numero) {
        exec(QString(
                 "INSERT INTO TBL_NF_GRUPOLACRES_X33 (CODIGO, CH_COD_NF_GRUPOVOLUME_X26, NLACRE_X34) VALUES "
                 "(%1, %2, '%3')")
                 .arg(codigo)
                 .arg(volume)
                 .arg(numero));
    }
    // Value 100, discount 10, freight 5, insurance 2 and other expenses 1 all differ, so swapped
    // columns change a result.
    void item(int nota) {
        exec(QString(
                 "INSERT INTO TBL_NFE_PROD_SERV (CHNFE, TIPO_PROD_SERV, XPROD_DESCPROD_I04, VPROD_I11, "
                 "INDTOT_I17B, VDESC_I17, VL_FRETE_I15, VL_SEGURO_I16, VL_OUTRAS_DESP_I17A) VALUES (%1, 'P', "
                 "'FILTRO', 100, 1, 10, 5, 2, 1)")
                 .arg(nota));
    }
    // Another workstation's statement, on an attachment of its own.
    void outraEstacao(const QString& sql) {
        // The commit is what lets other attachments see the change.
        db::Database other;
        other.Open(TModulo::connectParams(copy.mainPath()));
        db::Transaction t(&other);
        db::Query q(&other, &t);
        q.setSQL(sql);
        q.ExecSQL();
        t.Commit();
    }
    TFCadNfe_saida* abre(int codigo) {
        return input::showForm<TFCadNfe_saida>([codigo](TFCadNfe_saida& f) {
            f.Cod_Registro = codigo;
            f.Ch_Origem = kVenda;
        });
    }
    static void salva(TFCadNfe_saida* f) { input::ctrl(f, Qt::Key_S); }
    // The first row's columns, or an empty string when no row matches.
    QString venda(const QString& colunas) {
        return rows(QString("SELECT %1 FROM TBL_VENDA WHERE CODIGO = %2").arg(colunas).arg(kVenda)).value(0);
    }
    QString nfe(int codigo, const QString& colunas) {
        return rows(QString("SELECT %1 FROM TBL_NFE WHERE CODIGO = %2").arg(colunas).arg(codigo)).value(0);
    }
    // MIN yields a null row for an unknown CFOP, which toInt() turns into 0.
    int natureza(const QString& cfop) {
        return scalar(QString("SELECT MIN(CODIGO) FROM TBL_NATUREZA_OP WHERE CFOP = '%1'").arg(cfop)).toInt();
    }
};
