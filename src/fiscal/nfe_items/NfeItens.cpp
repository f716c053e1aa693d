/*
 * Decides whether the items of an NF-e may still change, and turns the lines of a service order, a
 * sale or a purchase into such items. For each source line the import checks the note's state,
 * looks up the product, works out the amounts, has the taxes calculated and inserts one item. All
 * of it runs in the caller's transaction and nothing is committed here, so the caller must roll
 * back when an exception comes out. Products whose ICMS ST rate was not found do not stop the
 * import; they are gathered in the result, which words the warning for the user.
 */
#include "NfeItens.h"

#include "DbError.h"
#include "LinhasNF.h"
#include "ModuloU.h"
#include "Query.h"
#include "Transaction.h"
#include "TributacaoItemNFeBanco.h"

#include <QVariant>

namespace {

// "with lock" holds the note's row until the transaction ends, so another one cannot change the
// state between this check and the write of the item.
const char* const kNfeItEstado = "select CODIGO,STATUS_NFE_CURTO, STATUS_NFE, INFCLP_Z03 ,TIPO_SAIDA\n"
                                 "from TBL_NFE\n"
                                 "where CODIGO=:cod\n"
                                 "with lock";

// Holds what differs between the sources. The other columns importa reads, such as QTD, VL_DESC,
// VL_FRETE and CHPRODUTO, are fetched by fixed names, so a new source's query must return them
// under those names.
struct NfeItFonte {
    const char* sql;
    const char* chave; // the item column the document's key goes to
    const char* preco; // unit price column
    const char* infAdicional;
};

// Matches the letter exactly, capitals included, and returns null for anything else. The entries
// are static, so the pointer never has to be freed.
const NfeItFonte* nfeItFonte(const QString& origem) {
    static const NfeItFonte os{"select P.*\nfrom TBL_PECA P\nWhere P.CHOS = :chorigem\norder by P.CODIGO",
                               "CHOS", "PRECO", "INFADPROD"};
    static const NfeItFonte venda{
        "select I.*\nfrom TBL_ITENS_VENDA I\nWhere I.CHVENDA = :chorigem\norder by I.CODIGO", "CHVENDA",
        "VL_UNIT", "INFADPROD"};
    static const NfeItFonte compra{
        "select C.*\nfrom TBL_ITENS_COMPRA C\nWhere C.CHCOMPRA = :chorigem\norder by C.CODIGO", "CHVENDA",
        "VL_UNIT", "V01_INFADPROD"};
    if (origem == "O") return &os;
    if (origem == "V") return &venda;
    if (origem == "C") return &compra;
    return nullptr;
}

// With left joins a product without a unit or fiscal class still returns its row, with nulls
// there; an empty result means the product itself was not found.
const char* const kNfeItProduto = "select P.CODIGO, P.CODBARRA, P.NOME, U.SIGLA, CF.CL_FISC\n"
                                  "from TBL_PRODUTO P\n"
                                  "left join TBL_UNIDADE U on (U.CODIGO = P.CHUNIDADE)\n"
                                  "left join TBL_CLASSIF_FISCAL CF on (CF.CODIGO = P.CHCLASSIF_FISCAL_SAI)\n"
                                  "where P.CODIGO = :cod";

// Three values are fixed: type 'P', an empty EX_TIPI_I06 and INDTOT_I17B 1. Every other column
// takes a parameter of its own name, so a new column needs an entry in both lists and an
// assignment in importa. The statement is reused from line to line, so each parameter has to be
// set every time, even to null.
const char* const kNfeItInsere =
    "insert into TBL_NFE_PROD_SERV (CODIGO, CHNFE, CHOS, CHVENDA, CHPRODUTO, TIPO_PROD_SERV, CPROD_I02,\n"
    "  CEAN_I03, XPROD_DESCPROD_I04, NCM_I05, EX_TIPI_I06, CH_NATOPE_CFOP_I08, UNIDADE_I09, QTD_COM_I10,\n"
    "  VLUNIT_COM_I10A, VPROD_I11, CEANTRIB_I12, UNIDADE_TRIB_I13, QTD_TRIB_I14, VLUNIT_TRIB_I14A,\n"
    "  VL_FRETE_I15, VL_SEGURO_I16, VDESC_I17, VL_OUTRAS_DESP_I17A, INDTOT_I17B, ORIGEM_MERCADORIA_N11,\n"
    "  CST_N12, MODBC_ICMS_N13, PREDBC_ICMS_N14, VBC_ICMS_N15, PICMS_N16, VL_ICMS_N17, MODBST_ICMS_N18,\n"
    "  PMVAST_ICMS_N19, PREDBCST_ICMS_N20, VBCST_ICMS_N21, PICMSST_ICMS_N22, VICMSST_ICMS_N23,\n"
    "  UFST_ICMS_N24, PBCOP_ICMS_N25, VBCSTRET_ICMS_N26, VICMSSTRET_ICMS_N27, MOTDESICMS_ICMS_N28,\n"
    "  PCREDSN_ICMS_N29, VCREDICMSSN_ICMS_N30, VBCSTDEST_ICMS_N31, VICMSSTDEST_ICMS_N32,\n"
    "  CH_GRUPOTRIB_ICMS_CRT02_03, SUJEITO_IPI_O01, CALCULO_IPI_POR_UNIDADE_O01, CENQ_IPI_O06, CST_IPI_O09,\n"
    "  VBC_IPI_O10, QUNID_IPI_O11, VUNID_IPI_O12, PIPI_IPI_O13, VIPI_IPI_O14, CST_PIS_Q06, VBC_PIS_Q07,\n"
    "  PPIS_PIS_Q08, VPIS_PIS_Q09, QBCPROD_PIS_Q10, VALIQPROD_PIS_Q11, CST_COFINS_S06, VBC_COFINS_S07,\n"
    "  PCOFINS_COFINS_S08, QBCPROD_COFINS_S09, VALIQPROD_COFINS_S10, VCOFINS_COFINS_S11, INFADPROD_V01)\n"
    "values (:CODIGO, :CHNFE, :CHOS, :CHVENDA, :CHPRODUTO, 'P', :CPROD_I02, :CEAN_I03, :XPROD_DESCPROD_I04,\n"
    "  :NCM_I05, '', :CH_NATOPE_CFOP_I08, :UNIDADE_I09, :QTD_COM_I10, :VLUNIT_COM_I10A, :VPROD_I11,\n"
    "  :CEANTRIB_I12, :UNIDADE_TRIB_I13, :QTD_TRIB_I14, :VLUNIT_TRIB_I14A, :VL_FRETE_I15, :VL_SEGURO_I16,\n"
    "  :VDESC_I17, :VL_OUTRAS_DESP_I17A, 1, :ORIGEM_MERCADORIA_N11, :CST_N12, :MODBC_ICMS_N13,\n"
    "  :PREDBC_ICMS_N14, :VBC_ICMS_N15, :PICMS_N16, :VL_ICMS_N17, :MODBST_ICMS_N18, :PMVAST_ICMS_N19,\n"
    "  :PREDBCST_ICMS_N20, :VBCST_ICMS_N21, :PICMSST_ICMS_N22, :VICMSST_ICMS_N23, :UFST_ICMS_N24,\n"
    "  :PBCOP_ICMS_N25, :VBCSTRET_ICMS_N26, :VICMSSTRET_ICMS_N27, :MOTDESICMS_ICMS_N28, :PCREDSN_ICMS_N29,\n"
    "  :VCREDICMSSN_ICMS_N30, :VBCSTDEST_ICMS_N31, :VICMSSTDEST_ICMS_N32, :CH_GRUPOTRIB_ICMS_CRT02_03,\n"
    "  :SUJEITO_IPI_O01, :CALCULO_IPI_POR_UNIDADE_O01, :CENQ_IPI_O06, :CST_IPI_O09, :VBC_IPI_O10,\n"
    "  :QUNID_IPI_O11, :VUNID_IPI_O12, :PIPI_IPI_O13, :VIPI_IPI_O14, :CST_PIS_Q06, :VBC_PIS_Q07,\n"
    "  :PPIS_PIS_Q08, :VPIS_PIS_Q09, :QBCPROD_PIS_Q10, :VALIQPROD_PIS_Q11, :CST_COFINS_S06,\n"
    "  :VBC_COFINS_S07, :PCOFINS_COFINS_S08, :QBCPROD_COFINS_S09, :VALIQPROD_COFINS_S10,\n"
    "  :VCOFINS_COFINS_S11, :INFADPROD_V01)";

// Reads null as zero, so the sums and products in importa need no null checks.
db::Money nfeItValor(db::Query& q, const char* campo) {
    const db::Field& f = q.FieldByName(campo);
    return f.IsNull() ? db::Money() : f.AsMoney();
}

void nfeItOpcional(db::Query& q, const char* p, const std::optional<db::Money>& v) {
    if (v)
        q.ParamByName(p).setAsMoney(*v);
    else
        q.ParamByName(p).setValue(QVariant());
}

} // namespace

namespace NfeItens {

// An empty result means the items may change, which holds only for states "N" and "G" after
// trimming. A note that does not exist has an empty state and is refused too, with no state text
// in the message. The lock lasts as long as t's transaction, so the write it protects must go
// through the same t.
QString recusa(db::Transaction& t, int nota) {
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(kNfeItEstado);
    q.ParamByName("cod").setAsInteger(nota);
    q.Open();
    const QString estado = q.IsEmpty() ? QString() : q.FieldByName("STATUS_NFE_CURTO").AsString().trimmed();
    if (estado == "N" || estado == "G") return {};
    const QString texto = q.IsEmpty() ? QString() : q.FieldByName("STATUS_NFE").AsString();
    return QString::fromUtf8("Itens da NFe não pode ser alterado, ") + texto + " !!!";
}

// Rounds the product and not its factors: 0.335 x 19.90 = 6.6665 gives 6.67, whereas rounding the
// quantity first would give a different value.
db::Money valorProduto(db::Money quantidade, db::Money preco) {
    return (quantidade * preco).rounded(2);
}

// Empty when no rate was missing, which callers take as nothing to show. The items named here have
// already been inserted.
QString Importacao::aviso() const {
    if (semAliquotaSt.isEmpty()) return {};
    return QString::fromUtf8("Sem alíquota do ICMS ST no cadastro do NCM/SH para o estado de destino:\n") +
           semAliquotaSt.join("\n") +
           QString::fromUtf8("\nO valor do ICMS ST desses itens ficou 0,00. Informe a alíquota no NCM/SH e "
                             "gere a nota novamente.");
}

// An unknown origin returns an empty result without writing or throwing. A source document with no
// lines does the same, and the note's state is then not checked at all.
Importacao importa(db::Transaction& t, const QString& origem, int chOrigem, const Nota& nota) {
    Importacao r;
    const NfeItFonte* fonte = nfeItFonte(origem);
    if (!fonte) return r;
    db::Query linhas(&Modulo->Conect, &t);
    linhas.setSQL(fonte->sql);
    linhas.ParamByName("chorigem").setAsInteger(chOrigem);
    linhas.Open();
    db::Query produto(&Modulo->Conect, &t);
    produto.setSQL(kNfeItProduto);
    db::Query insere(&Modulo->Conect, &t);
    insere.setSQL(kNfeItInsere);
    insere.declareWrite(db::WriteKind::Insert, nota.tela);
    // a sale's final discount goes on its items as the printed note spreads it
    const QHash<int, db::Money> descontoFinal =
        origem == "V" ? linhas_nf::descontoFinalVenda(Modulo->Conect, t, chOrigem) : QHash<int, db::Money>();
    for (; !linhas.Eof(); linhas.Next()) {
        // Checked before each insert. It throws instead of returning, so that the caller's
        // transaction can undo the lines already inserted and the note is not left with part of
        // the document.
        const QString erro = recusa(t, nota.codigo);
        if (!erro.isEmpty()) throw db::DbError(erro);

        const int chProduto = linhas.FieldByName("CHPRODUTO").AsInteger();
        // One query serves all lines; it is closed so that the next open runs with the new product
        // key.
        produto.Close();
        produto.ParamByName("cod").setAsInteger(chProduto);
        produto.Open();
        QString unidade = produto.IsEmpty() ? QString() : produto.FieldByName("SIGLA").AsString().trimmed();
        // Covers a missing product, a product without a unit and a blank abbreviation alike.
        if (unidade.isEmpty()) unidade = "UN";
        const QString barras = produto.IsEmpty() ? QString() : produto.FieldByName("CODBARRA").AsString();

        const db::Money qtd = nfeItValor(linhas, "QTD");
        const db::Money preco = nfeItValor(linhas, fonte->preco);
        const db::Money vprod = valorProduto(qtd, preco);
        const db::Money frete = nfeItValor(linhas, "VL_FRETE");
        const db::Money seguro = nfeItValor(linhas, "VL_SEGURO");
        // Adds the line's share of the sale's final discount, found by the sale item's key. With a
        // line discount of 5.00 and a share of 1.25, the item carries 6.25. For the other origins
        // the table is empty and the share is zero.
        const db::Money desconto =
            nfeItValor(linhas, "VL_DESC") + descontoFinal.value(linhas.FieldByName("CODIGO").AsInteger());
        const db::Money outras = nfeItValor(linhas, "VL_OUTRASDESPESAS");

        fiscal::LinhaNFe l;
        l.Cod_NFe = nota.codigo;
        l.Tipo_NF = nota.tipoNF;
        l.Destino_NFe = nota.destino;
        l.CHPRODUTO = chProduto;
        // All five arguments are of the same type and their order differs from that of the
        // variables above, so a swap would compile and quietly change the tax base.
        l.base = fiscal::Base_Calculo(vprod, seguro, outras, frete, desconto);
        l.quantidade = qtd;
        // Takes the same transaction as the insert, and must come after l is complete because the
        // tax columns below are filled from its result.
        const fiscal::TributosItem tr = fiscal::Calcula_Tributos_Item_NFe(Modulo->Conect, t, l);

        auto p = [&insere](const char* nome) -> db::Param& { return insere.ParamByName(nome); };
        // Firebird generators stand outside transactions, so an import that is rolled back can
        // leave gaps in CODIGO.
        p("CODIGO").setAsInteger(Modulo->Gera_codigo("GEN_COD_NFE_PROD_SERV"));
        p("CHNFE").setAsInteger(nota.codigo);
        // Both origin columns are cleared before the source's own one is set; for "O", CHOS gets
        // the document's key and CHVENDA stays null. Clearing afterwards would wipe the key.
        p("CHOS").setValue(QVariant());
        p("CHVENDA").setValue(QVariant());
        p(fonte->chave).setAsInteger(chOrigem);
        p("CHPRODUTO").setAsInteger(chProduto);
        // The product's key serves as its code on the note, so key 1234 is written as "1234"; the
        // barcode goes to the two CEAN columns.
        p("CPROD_I02").setAsString(QString::number(chProduto));
        p("CEAN_I03").setAsString(barras);
        p("CEANTRIB_I12").setAsString(barras);
        p("XPROD_DESCPROD_I04")
            .setAsString(produto.IsEmpty() ? QString() : produto.FieldByName("NOME").AsString());
        const QString ncm = produto.IsEmpty() ? QString() : produto.FieldByName("CL_FISC").AsString();
        p("NCM_I05").setAsString(ncm);
        // Records each pair of NCM and state once, such as "NCM/SH 22030000 - UF SP", however many
        // lines share it, so the warning stays short.
        if (tr.icms.semAliquotaSt) {
            const QString par = "NCM/SH " + ncm.trimmed() + " - UF " + tr.SIGLA_UF;
            if (!r.semAliquotaSt.contains(par)) r.semAliquotaSt << par;
        }
        // Unit, quantity and price are written alike to the commercial and the taxable columns: no
        // conversion between units is made, so both pairs multiply to the same VPROD_I11.
        p("UNIDADE_I09").setAsString(unidade);
        p("UNIDADE_TRIB_I13").setAsString(unidade);
        p("QTD_COM_I10").setAsMoney(qtd);
        p("QTD_TRIB_I14").setAsMoney(qtd);
        p("VLUNIT_COM_I10A").setAsMoney(preco);
        p("VLUNIT_TRIB_I14A").setAsMoney(preco);
        p("VPROD_I11").setAsMoney(vprod);
        p("VL_FRETE_I15").setAsMoney(frete);
        p("VL_SEGURO_I16").setAsMoney(seguro);
        p("VDESC_I17").setAsMoney(desconto);
        p("VL_OUTRAS_DESP_I17A").setAsMoney(outras);

        const fiscal::IcmsItem& n = tr.icms;
        // A key of zero or less is stored as NULL. The list's left join still returns such a line,
        // and its blank CFOP is highlighted there so that one can be chosen in the detail.
        p("CH_NATOPE_CFOP_I08")
            .setValue(n.CH_NATOPE_CFOP_I08 > 0 ? QVariant(n.CH_NATOPE_CFOP_I08) : QVariant());
        p("ORIGEM_MERCADORIA_N11").setAsInteger(n.ORIGEM_MERCADORIA_N11);
        p("CST_N12").setAsString(n.CST_N12);
        p("MODBC_ICMS_N13").setAsInteger(n.MODBC_ICMS_N13);
        p("PREDBC_ICMS_N14").setAsMoney(n.PREDBC_ICMS_N14);
        p("VBC_ICMS_N15").setAsMoney(n.VBC_ICMS_N15);
        p("PICMS_N16").setAsMoney(n.PICMS_N16);
        p("VL_ICMS_N17").setAsMoney(n.VL_ICMS_N17);
        p("MODBST_ICMS_N18").setAsInteger(n.MODBST_ICMS_N18);
        p("PMVAST_ICMS_N19").setAsMoney(n.PMVAST_ICMS_N19);
        p("PREDBCST_ICMS_N20").setAsMoney(n.PREDBCST_ICMS_N20);
        p("VBCST_ICMS_N21").setAsMoney(n.VBCST_ICMS_N21);
        p("PICMSST_ICMS_N22").setAsMoney(n.PICMSST_ICMS_N22);
        p("VICMSST_ICMS_N23").setAsMoney(n.VICMSST_ICMS_N23);
        p("UFST_ICMS_N24").setAsString(n.UFST_ICMS_N24);
        p("PBCOP_ICMS_N25").setAsMoney(n.PBCOP_ICMS_N25);
        p("VBCSTRET_ICMS_N26").setAsMoney(n.VBCSTRET_ICMS_N26);
        p("VICMSSTRET_ICMS_N27").setAsMoney(n.VICMSSTRET_ICMS_N27);
        p("MOTDESICMS_ICMS_N28").setAsInteger(n.MOTDESICMS_ICMS_N28);
        p("PCREDSN_ICMS_N29").setAsMoney(n.PCREDSN_ICMS_N29);
        p("VCREDICMSSN_ICMS_N30").setAsMoney(n.VCREDICMSSN_ICMS_N30);
        p("VBCSTDEST_ICMS_N31").setAsMoney(n.VBCSTDEST_ICMS_N31);
        p("VICMSSTDEST_ICMS_N32").setAsMoney(n.VICMSSTDEST_ICMS_N32);
        p("CH_GRUPOTRIB_ICMS_CRT02_03")
            .setValue(n.CH_GRUPOTRIB_ICMS_CRT02_03 ? QVariant(*n.CH_GRUPOTRIB_ICMS_CRT02_03) : QVariant());

        const fiscal::IpiItem& o = tr.ipi;
        // The four IPI texts go in together or stay NULL together, following o.escrito. The IPI
        // amounts below do not look at that flag: each depends on its own optional.
        auto texto = [](bool escrito, const QString& s) { return escrito ? QVariant(s) : QVariant(); };
        p("SUJEITO_IPI_O01").setValue(texto(o.escrito, o.SUJEITO_IPI_O01));
        p("CALCULO_IPI_POR_UNIDADE_O01").setValue(texto(o.escrito, o.CALCULO_IPI_POR_UNIDADE_O01));
        p("CENQ_IPI_O06").setValue(texto(o.escrito, o.CENQ_IPI_O06));
        p("CST_IPI_O09").setValue(texto(o.escrito, o.CST_IPI_O09));
        nfeItOpcional(insere, "VBC_IPI_O10", o.VBC_IPI_O10);
        nfeItOpcional(insere, "QUNID_IPI_O11", o.QUNID_IPI_O11);
        nfeItOpcional(insere, "VUNID_IPI_O12", o.VUNID_IPI_O12);
        nfeItOpcional(insere, "PIPI_IPI_O13", o.PIPI_IPI_O13);
        nfeItOpcional(insere, "VIPI_IPI_O14", o.VIPI_IPI_O14);

        // PIS and COFINS have no absent state here, unlike IPI: each column receives the
        // calculated value, zero included.
        p("CST_PIS_Q06").setAsString(tr.pis.CST_PIS_Q06);
        p("VBC_PIS_Q07").setAsMoney(tr.pis.VBC_PIS_Q07);
        p("PPIS_PIS_Q08").setAsMoney(tr.pis.PPIS_PIS_Q08);
        p("VPIS_PIS_Q09").setAsMoney(tr.pis.VPIS_PIS_Q09);
        p("QBCPROD_PIS_Q10").setAsMoney(tr.pis.QBCPROD_PIS_Q10);
        p("VALIQPROD_PIS_Q11").setAsMoney(tr.pis.VALIQPROD_PIS_Q11);
        p("CST_COFINS_S06").setAsString(tr.cofins.CST_COFINS_S06);
        p("VBC_COFINS_S07").setAsMoney(tr.cofins.VBC_COFINS_S07);
        p("PCOFINS_COFINS_S08").setAsMoney(tr.cofins.PCOFINS_COFINS_S08);
        p("QBCPROD_COFINS_S09").setAsMoney(tr.cofins.QBCPROD_COFINS_S09);
        p("VALIQPROD_COFINS_S10").setAsMoney(tr.cofins.VALIQPROD_COFINS_S10);
        p("VCOFINS_COFINS_S11").setAsMoney(tr.cofins.VCOFINS_COFINS_S11);
        // Copies the raw value from the column named by the source, so the text is not converted
        // on the way.
        p("INFADPROD_V01").setValue(linhas.FieldByName(fonte->infAdicional).Value());
        insere.ExecSQL();
        // Counted after the insert, so a line whose insert throws is not included.
        ++r.linhas;
    }
    return r;
}

} // namespace NfeItens
