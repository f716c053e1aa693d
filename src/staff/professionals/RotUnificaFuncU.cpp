/*
 * Describes the move of TBL_MECANICO into contacts as one record and hands it to TFRotUnifica at
 * construction. The record names the old table, the tables that refer to it, the texts shown on
 * the way and a function that turns one old row into contact columns. RetCodCli_do_Func asks the
 * unifica_ member for the contact of a single old code, inside the caller's transaction.
 */
#include "RotUnificaFuncU.h"

#include "ModuloU.h"

#include <QVariant>

TFRotUnificaFunc::TFRotUnificaFunc() : TFRotUnifica(Funcionarios(), "Correção de Funcionários Terminada!") {
    setObjectName("TFRotUnificaFunc");
    setWindowTitle("Unifica Funcionários com Cliente");
    Tag = kScreen;
}

// Static because the constructor calls it for the base's argument, before the object itself
// exists.
UnificaContatos::Migracao TFRotUnificaFunc::Funcionarios() {
    UnificaContatos::Migracao m;
    m.marcador = "AJ_CORR_MEC";
    m.tabelaAntiga = "TBL_MECANICO";
    m.categoria = 3;
    m.inserindo = "Inserindo Funcionário ";
    m.apagandoTabela = "Apagando BD Mecanicos";
    m.inexistentes = "Existem O.S. ou serviços com funcionário inexistente: ";
    // All three tables point to the mechanic through CHMECANICO; another table that did so would
    // need its own row here.
    m.referencias = {
        {"TBL_OS", "CHMECANICO", "FK_MEC_OS", "FK_TBL_OS_MECANICO", "Apagando Referência Func - O.S.",
         "Corrigindo O.S. N. ", "Criando Referência Mecanico - Cliente"},
        {"TBL_SERVICO", "CHMECANICO", "FK_TBL_SERVICO_MEC", "FK_TBL_SERVICO_MECANICO",
         "Apagando Referência Func - Servico", "Corrigindo Servico N. ", "Criando Referência Serv - Cliente"},
        {"TBL_SERVICOP", "CHMECANICO", "FK_TBL_SERVICOP_MEC", "FK_TBL_SERVICOP_MECANICO",
         "Apagando Referência Func - ServicoP", "Corrigindo ServicoP N. ",
         "Criando Referência ServP - Cliente"},
    };
    // Old and new column names differ: TELEFONE 3222 and CELULAR 9111 give FONE1 3222 and FONE2
    // 9111. NOME fills both NOME and NOME_FANTASIA. A key absent from f gives an invalid QVariant,
    // not an error.
    m.contato = [](const QVariantMap& f) {
        const QString vazio("");
        return std::vector<std::pair<QString, QVariant>>{
            {"NOME", f.value("NOME")},
            {"FONE1", f.value("TELEFONE")},
            {"FONE2", f.value("CELULAR")},
            {"ENDERECO", f.value("ENDERECO")},
            {"CONTATO", vazio},
            {"CIDADE", vazio},
            {"CEP", vazio},
            {"CGC", vazio},
            {"INSCEST", vazio},
            {"INSCMUN", vazio},
            {"EMAIL", vazio},
            {"BAIRRO", vazio},
            {"CPF", f.value("CPF")},
            {"TIPOPESSOA", QString("F")},
            {"NOME_FANTASIA", f.value("NOME")},
            {"RG", f.value("IDENTIDADE")},
            {"SITUACAO", QString("A")},
            {"TIPO_SANGUINEO", f.value("TIPO_SANGUINEO")},
            {"NUM_HABILITACAO", f.value("NUM_HABILITACAO")},
        };
    };
    return m;
}

int TFRotUnificaFunc::RetCodCli_do_Func(db::Transaction& t, int cod_func) {
    return unifica_.Contato(t, cod_func);
}
