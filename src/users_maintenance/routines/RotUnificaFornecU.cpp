/*
 * Describes the move of the old suppliers into contacts as plain data, which the base class
 * receives at construction for UnificaContatos to carry out. The description names the tables and
 * step texts and holds a function that turns one supplier row into contact columns.
 */
#include "RotUnificaFornecU.h"

#include "ModuloU.h"

#include <QVariant>

// Fornecedores() runs before the base class exists, so it has to stay static and use no member.
TFRotUnificaFornec::TFRotUnificaFornec()
    : TFRotUnifica(Fornecedores(), "Correção de Fornecedores Terminada!") {
    setObjectName("TFRotUnificaFornec");
    setWindowTitle("Unifica Fornecedores com Cliente");
    Tag = kScreen;
}

UnificaContatos::Migracao TFRotUnificaFornec::Fornecedores() {
    UnificaContatos::Migracao m;
    m.marcador = "AJ_CORR_FORNEC";
    m.tabelaAntiga = "TBL_FORNECEDOR";
    m.categoria = 2;
    m.inserindo = "Inserindo Fonecedor ";
    m.apagandoTabela = "Apagando BD Fornecedores";
    m.inexistentes = "Existem preços ou compras com fornecedor inexistente: ";
    // The strings go by position: table, column, two foreign key names, then three step texts.
    m.referencias = {
        {"TBL_FORN_PROD", "CHFORNECEDOR", "FK_TBL_FORN_PROD_FORNECEDOR", "FK_TBL_FORN_PROD_CLIENTE",
         "Apagando Referência Forn - Forn_Prod", "Corrigindo Forn_Prod N. ",
         "Criando Referência Forn_Prod - Cliente"},
        {"TBL_COMPRA", "CHFORNECEDOR", "FK_TBL_COMPRA_FORN", "FK_TBL_COMPRA_FORNECEDOR",
         "Apagando Referência Forn - Compra", "Corrigindo Compra N. ", "Criando Referência Compra - Cliente"},
    };
    m.contato = [](const QVariantMap& f) {
        // The company name becomes NOME unless it is blank. "Sol Ltda" with NOME "Sol" gives NOME
        // "Sol Ltda" and NOME_FANTASIA "Sol"; a blank one gives "Sol" in both.
        const QString razao = f.value("RAZAOSOCIAL").toString();
        return std::vector<std::pair<QString, QVariant>>{
            {"NOME", razao.trimmed().isEmpty() ? f.value("NOME") : QVariant(razao)},
            {"FONE1", f.value("TELEFONE")},
            {"FONE2", f.value("FAX")},
            {"ENDERECO", f.value("ENDERECO")},
            {"CONTATO", f.value("CONTATO")},
            {"CIDADE", f.value("CIDADE")},
            {"CEP", f.value("CEP")},
            {"CGC", f.value("CGC")},
            {"CPF", f.value("CPF")},
            {"INSCEST", f.value("INSC_EST")},
            {"INSCMUN", QString("")},
            {"EMAIL", f.value("EMAIL")},
            {"BAIRRO", f.value("BAIRRO")},
            {"TIPOPESSOA", f.value("PESSOA")},
            {"NOME_FANTASIA", f.value("NOME")},
            {"RG", f.value("RG")},
            {"SITUACAO", f.value("SITUACAO")},
        };
    };
    return m;
}

// Works inside the caller's transaction and does not commit here.
int TFRotUnificaFornec::RetCodCli_do_Fornec(db::Transaction& t, int cod_fornec) {
    return unifica_.Contato(t, cod_fornec);
}
