#pragma once

#include "ModuloU.h"
#include "Query.h"
#include "Transaction.h"

#include <QString>

// A real workshop as its prints meet it: the company record with every text at the longest the company
// window takes, a seller and a customer's address of real length. A box laid out for short test data
// fails the layout check every preview passes.
namespace workshop {

inline const QString kNome = "AUTO CENTER E MECANICA IRMAOS CAVALCANTI LTDA - ME";
inline const QString kFantasia = "CAVALCANTI AUTO CENTER - MECANICA PECAS E SERVICOS";
inline const QString kEndereco = "AVENIDA DOUTOR JOAO CARLOS DE ALMEIDA PRADO, 12345";
inline const QString kBairro = "JARDIM DAS AMERICAS II SETOR B";
inline const QString kCidade = "SAO JOSE DO VALE DO RIO PRETO";
inline const QString kUf = "RJ";
inline const QString kCep = "25780-000";
inline const QString kFone1 = "(24) 2224-5566";
inline const QString kFone2 = "(24) 2224-5567";
inline const QString kCelular = "(24) 99988-7766";
inline const QString kCnpj = "11.222.333/0001-81";
inline const QString kInscEst = "123.456.789.110";
inline const QString kEmail = "contato@cavalcantiauto.com.br";

// The workshop's seller.
inline const QString kVendedor = "ANTONIO CARLOS PEREIRA DA SILVA JUNIOR";

// A customer's address: street and number, district, city, state and CEP.
inline const QString kRuaCliente = "RUA PROFESSOR ANTONIO CARLOS DE OLIVEIRA MARQUES, 1578";
inline const QString kBairroCliente = "CIDADE JARDIM - PARQUE INDUSTRIAL";
inline const QString kCidadeCliente = "SAO JOSE DOS PINHAIS";
inline const QString kUfCliente = "PR";
inline const QString kCepCliente = "83005-000";

// Writes the workshop into the company row.
inline void writeCompany() {
    db::Transaction t(&Modulo->Conect);
    t.setProgramOwn(true); // the test's own rows, as another workstation's
    db::Query q(&Modulo->Conect, &t);
    q.setSQL("UPDATE TBL_DADOS SET NOME = :NOME, RAZAOSOCIAL = :FANTASIA, ENDERECO = :ENDERECO, "
             "BAIRRO = :BAIRRO, CEP = :CEP, CIDADE = :CIDADE, UF = :UF, FONE1 = :FONE1, FONE2 = :FONE2, "
             "CELULAR = :CELULAR, CGC = :CGC, INS_EST = :INS_EST, EMAIL = :EMAIL WHERE CODIGO = 1");
    const std::pair<const char*, const QString&> valores[] = {
        {"NOME", kNome},       {"FANTASIA", kFantasia}, {"ENDERECO", kEndereco},
        {"BAIRRO", kBairro},   {"CEP", kCep},           {"CIDADE", kCidade},
        {"UF", kUf},           {"FONE1", kFone1},       {"FONE2", kFone2},
        {"CELULAR", kCelular}, {"CGC", kCnpj},          {"INS_EST", kInscEst},
        {"EMAIL", kEmail}};
    for (const auto& [nome, valor] : valores)
        q.ParamByName(nome).setValue(valor);
    q.ExecSQL();
    t.Commit();
}

// Gives contact `codigo` the customer's address.
inline void writeCustomerAddress(int codigo) {
    db::Transaction t(&Modulo->Conect);
    t.setProgramOwn(true); // the test's own rows, as another workstation's
    db::Query q(&Modulo->Conect, &t);
    q.setSQL("UPDATE TBL_CLIENTE SET ENDERECO = :RUA, BAIRRO = :BAIRRO, CIDADE = :CIDADE, ESTADO = :UF, "
             "CEP = :CEP WHERE CODIGO = :CODIGO");
    q.ParamByName("RUA").setValue(kRuaCliente);
    q.ParamByName("BAIRRO").setValue(kBairroCliente);
    q.ParamByName("CIDADE").setValue(kCidadeCliente);
    q.ParamByName("UF").setValue(kUfCliente);
    q.ParamByName("CEP").setValue(kCepCliente);
    q.ParamByName("CODIGO").setValue(codigo);
    q.ExecSQL();
    t.Commit();
}

} // namespace workshop
