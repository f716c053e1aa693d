/*
 * Holds the NF-e editor's rules as plain functions: what each state shows and permits, which
 * transport fields must be filled, and which table and form belong to an origin letter. They run
 * no queries and keep no changing state, so the result follows from the arguments alone. `estado`
 * relies on `alteravel`, which keeps the delete permission in line with the states that may still
 * be changed.
 */
#include "NfeRegras.h"

#include "CadNFCalculo.h"
#include "RotinasU.h"

namespace NfeRegras {

bool alteravel(const QString& estado) {
    const QString e = estado.trimmed();
    return e == "N" || e == "G";
}

// A code missing from the table, the empty one included, falls through to "NF-e Não Gerada", with
// the permission flags left at their defaults.
Estado estado(const QString& codigo) {
    static const struct {
        const char* codigo;
        const char* painel;
        const char* cor;
        const char* botao;
    } tabela[] = {{"N", "NF-e Aguardando Validação", "red", "Validar NFe"},
                  {"G", "NF-e Aguardando Envio", "palette(highlight)", "Abrir NFe (Enviar)"},
                  {"A", "NF-e Aguardando Autorização p/Uso", "olive", "Abrir NFe (Autorizar Uso)"},
                  {"E", "NF-e com uso Autorizado", "green", "Abrir NF-e com Uso Autorizado"},
                  {"C", "NF-e Cancelada", "black", "Abrir NF-e Cancelada"}};
    const QString c = codigo.trimmed();
    for (const auto& t : tabela)
        if (c == QLatin1String(t.codigo)) {
            Estado e;
            e.painel = QString::fromUtf8(t.painel);
            e.cor = t.cor;
            e.botao = QString::fromUtf8(t.botao);
            e.exclui = alteravel(c);
            e.email = c == "E";
            e.desvincula = c == "C";
            return e;
        }
    Estado nenhum;
    nenhum.painel = QString::fromUtf8("NF-e Não Gerada");
    nenhum.cor = "palette(button)";
    nenhum.botao = "Gerar NFe";
    return nenhum;
}

const QStringList& camposTransporte() {
    static const QStringList campos = {
        "CODMUNICIPIO_TRANSP_X17", "CHCFOP_TRANSP_X16",       "UFVEIC_TRANSP_X20", "PLACAVEIC_TRANSP_X19",
        "UFREBOQUE_TRANSP_X24",    "PLACAREBOQUE_TRANSP_X23", "CHTRANSPORTADORA"};
    return campos;
}

// The fields work in pairs, each asking for its partner and the carrier: a vehicle plate alone
// requires UFVEIC_TRANSP_X20 and CHTRANSPORTADORA.
QStringList obrigatorios(const Transporte& t) {
    QStringList r;
    auto exige = [&r](std::initializer_list<const char*> campos) {
        // Several rules ask for the carrier, so names already listed are skipped. With CFOP and
        // municipality both filled, CHTRANSPORTADORA appears once.
        for (const char* c : campos)
            if (!r.contains(QLatin1String(c))) r << QLatin1String(c);
    };
    if (t.cfop) exige({"CODMUNICIPIO_TRANSP_X17", "CHTRANSPORTADORA"});
    if (t.municipio) exige({"CHCFOP_TRANSP_X16", "CHTRANSPORTADORA"});
    if (t.placaVeiculo) exige({"UFVEIC_TRANSP_X20", "CHTRANSPORTADORA"});
    if (t.ufVeiculo) exige({"PLACAVEIC_TRANSP_X19", "CHTRANSPORTADORA"});
    if (t.placaReboque) exige({"UFREBOQUE_TRANSP_X24", "CHTRANSPORTADORA"});
    if (t.ufReboque) exige({"PLACAREBOQUE_TRANSP_X23", "CHTRANSPORTADORA"});
    const db::Money zero;
    // One amount above zero is enough to require the CFOP; zero and negative amounts ask for
    // nothing.
    if (t.valorServico > zero || t.baseRetencao > zero || t.aliquotaRetencao > zero)
        exige({"CHCFOP_TRANSP_X16"});
    return r;
}

db::Money icmsRetido(db::Money base, db::Money aliquota) {
    return calculo_nf::imposto(base, aliquota);
}

db::Money quantidadeVolumes(db::Money quantidade) {
    return RoundN(quantidade, 0);
}

// The letter is trimmed first, and an unknown one gives no value, which callers must test. `cria`
// joins the table name into SQL text, so it has to remain a fixed literal.
std::optional<Origem> origem(const QString& letra) {
    const QString l = letra.trimmed();
    if (l == "V")
        return Origem{"TBL_VENDA", "TFCadVenda", QString::fromUtf8("NFe desvinculada da venda de nº ")};
    if (l == "O") return Origem{"TBL_OS", "TFCadOS", QString::fromUtf8("NFe desvinculada da O.S. de nº ")};
    if (l == "C")
        return Origem{"TBL_COMPRA", "TFCadCompra", QString::fromUtf8("NFe desvinculada da compra de nº ")};
    return std::nullopt;
}

} // namespace NfeRegras
