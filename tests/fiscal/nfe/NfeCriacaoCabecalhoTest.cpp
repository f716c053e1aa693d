/*
 * Checks how NfeCriacao::preenche turns an Entrada into the header of a new note, with no database
 * involved. A table of cases varies the document, the recipient and the reuse flag over one fixed
 * configuration, and each case compares the whole set of derived fields: region, nature,
 * direction, carrier, freight, payment, number and text. A second test looks only at the history
 * line.
 */
#include "NfeCriacao.h"

#include <gtest/gtest.h>

namespace {

using db::Money;

// The configuration every case starts from: emitter in state 35, every nature column its own key, every
// standard text its own column name.
NfeCriacao::Configuracao nfeItConfiguracao() {
    // Keys run from 101 to 112 in list order, so CFOP_SAIDA_FE_DEVOLUCAO is 108. As no two columns
    // share a key or a text, picking the wrong column always fails a comparison.
    NfeCriacao::Configuracao c;
    c.ufCodigo = "35";
    c.municipio = "3550308";
    int chave = 100;
    for (const char* col :
         {"CFOP_SAIDA_DENTROESTADO", "CFOP_SAIDA_FORAESTADO", "CFOP_SAIDA_EXTERIOR",
          "CFOP_ENTRADA_DENTROESTADO", "CFOP_ENTRADA_FORAESTADO", "CFOP_ENTRADA_EXTERIOR",
          "CFOP_SAIDA_DE_DEVOLUCAO", "CFOP_SAIDA_FE_DEVOLUCAO", "CFOP_SAIDA_EX_DEVOLUCAO",
          "CFOP_ENTRADA_DE_DEVOLUCAO", "CFOP_ENTRADA_FE_DEVOLUCAO", "CFOP_ENTRADA_EX_DEVOLUCAO"})
        c.naturezas.insert(col, ++chave);
    for (const char* col :
         {"INF_COMP_SAIDA", "INF_COMP_ENTRADA", "INF_COMP_SAIDA_DEVOLUCAO", "INF_COMP_ENTRADA_DEVOLUCAO"})
        c.textos.insert(col, QString("TEXTO ") + col);
    return c;
}

// Fields up to reaproveita are fed into the Entrada; the rest is what the header must hold. The
// cases are filled by position, so a new field has to go into every case at the same place.
struct NfeItCaso {
    const char* nome;
    QString origem;
    QString tipo;
    QString municipio;
    QString uf;
    int condicao;
    int transportadora;
    QString modFrete;
    QString vendedor;
    bool reaproveita;
    // expected
    QString regiao;
    QString natureza; // configuration column, empty for none
    int tpnf;
    // An empty QVariant stands for no carrier, which is what a carrier key of 0 must become.
    QVariant transp;
    QString frete;
    int pagamento;
    // Empty unless the case reuses a number.
    QVariant numero;
    QString texto;
};

} // namespace

// The header a new note gets from its document, the configuration and the recipient.
TEST(NfeCriacaoCabecalho, FilledFromTheDocumentTheConfigurationAndTheRecipient) {
    // The amount is given as 150,5 and must be printed with two decimals. The condition's words
    // come from the Entrada, so the case with condition 1 still reads A PRAZO.
    const QString cond = "Forma de Pagamento: A PRAZO R$ 150,50 * ";
    // Region: municipality 9999999 gives EX even with state 35, the emitter's state gives DE, and
    // any other, an empty one included, gives FE. Freight: an empty or blank mode becomes 9, and a
    // service order gets 9 and no carrier although it brings mode 1 and carrier 7. Origin C alone
    // makes an entry, with direction 0 and the ENTRADA columns, and kind D selects the DEVOLUCAO
    // ones. Condition 1 gives payment 0 and condition 2 gives 1.
    const NfeItCaso casos[] = {
        {"return sale to another state",
         "V",
         "D",
         "3304557",
         "33",
         2,
         7,
         "1",
         "JOSE",
         false,
         "FE",
         "CFOP_SAIDA_FE_DEVOLUCAO",
         1,
         7,
         "1",
         1,
         {},
         cond + QString::fromUtf8("Venda Nº. 41 * VENDEDOR: JOSE * TEXTO INF_COMP_SAIDA_DEVOLUCAO")},
        {"abroad whatever the state",
         "V",
         "V",
         "9999999",
         "35",
         2,
         0,
         "",
         "JOSE",
         false,
         "EX",
         "CFOP_SAIDA_EXTERIOR",
         1,
         {},
         "9",
         1,
         {},
         cond + QString::fromUtf8("Venda Nº. 41 * VENDEDOR: JOSE * TEXTO INF_COMP_SAIDA")},
        {"return goods entry in the state",
         "C",
         "D",
         "3550308",
         "35",
         2,
         7,
         " ",
         "JOSE",
         false,
         "DE",
         "CFOP_ENTRADA_DE_DEVOLUCAO",
         0,
         7,
         "9",
         1,
         {},
         cond + QString::fromUtf8("Entrada / Devolução (mercadoria) Nº. 41 * VENDEDOR: JOSE * TEXTO "
                                  "INF_COMP_ENTRADA_DEVOLUCAO")},
        {"service order",
         "O",
         "V",
         "3550308",
         "35",
         2,
         7,
         "1",
         "JOSE",
         false,
         "DE",
         "CFOP_SAIDA_DENTROESTADO",
         1,
         {},
         "9",
         1,
         {},
         cond + QString::fromUtf8("O.S Nº. 41 * VENDEDOR: JOSE * TEXTO INF_COMP_SAIDA")},
        {"condition 1 and no seller",
         "V",
         "V",
         "",
         "",
         1,
         0,
         "",
         "",
         false,
         "FE",
         "CFOP_SAIDA_FORAESTADO",
         1,
         {},
         "9",
         0,
         {},
         "Forma de Pagamento: A PRAZO R$ 150,50 * " + QString::fromUtf8("Venda Nº. 41 * VENDEDOR:  * ") +
             "TEXTO INF_COMP_SAIDA"},
        {"reuse takes the number",
         "V",
         "V",
         "3550308",
         "35",
         2,
         0,
         "",
         "JOSE",
         true,
         "DE",
         "CFOP_SAIDA_DENTROESTADO",
         1,
         {},
         "9",
         1,
         88,
         cond + QString::fromUtf8("Venda Nº. 41 * VENDEDOR: JOSE * TEXTO INF_COMP_SAIDA")},
        {"another kind: no nature, no text",
         "V",
         "X",
         "3550308",
         "35",
         2,
         0,
         "",
         "JOSE",
         false,
         "DE",
         "",
         1,
         {},
         "9",
         1,
         {},
         cond + QString::fromUtf8("Venda Nº. 41 * VENDEDOR: JOSE * ")},
    };
    for (const NfeItCaso& k : casos) {
        // Puts the case name into failure messages, since all cases share the same assertions.
        SCOPED_TRACE(k.nome);
        NfeCriacao::Entrada e;
        e.configuracao = nfeItConfiguracao();
        e.documento.origem = k.origem;
        e.documento.codigo = 41;
        // The other party's key, which must come out as CHCLIENTE whether the document is a sale,
        // an order or an entry.
        e.documento.parte = 9;
        e.documento.condicao = k.condicao;
        e.documento.transportadora = k.transportadora;
        e.documento.modFrete = k.modFrete;
        e.documento.tipoSaida = k.tipo;
        e.documento.valor = *Money::fromStoredText("150,5");
        // Set in every case, so those without reuse also prove that the number is then ignored.
        e.documento.numeroExcluido = 88;
        e.destinatario = {k.municipio, k.uf};
        e.condicao = "A PRAZO";
        e.vendedor = k.vendedor;
        e.reaproveita = k.reaproveita;
        e.usuario = 3;
        const NfeCriacao::Cabecalho c = NfeCriacao::preenche(e);
        EXPECT_EQ(c.NFE_DESTINO, k.regiao);
        // The expected key is looked up by column name in the same configuration; kind X has no
        // column and must leave the nature null.
        EXPECT_EQ(c.CHNATOP_B04,
                  k.natureza.isEmpty() ? QVariant() : e.configuracao.naturezas.value(k.natureza));
        EXPECT_EQ(c.TPNF_B11, k.tpnf);
        EXPECT_EQ(c.CHTRANSPORTADORA, k.transp);
        EXPECT_EQ(c.MODFRETE_X02, k.frete);
        EXPECT_EQ(c.TIPO_PAG_B05, k.pagamento);
        EXPECT_EQ(c.NNF_B08, k.numero);
        EXPECT_EQ(c.INFCLP_Z03, k.texto);
        EXPECT_EQ(c.CHCLIENTE, QVariant(9));
        EXPECT_EQ(c.ORIGEM, k.origem);
        EXPECT_EQ(c.CHORIGEM, 41);
        // This is the emitter's municipality from the configuration: the first case has a
        // recipient in 3304557 and still expects 3550308.
        EXPECT_EQ(c.CODMUNICIPIO_FG_B12, QString("3550308"));
        EXPECT_EQ(c.CHUSUARIO, 3);
        EXPECT_EQ(c.TIPO_SAIDA, k.tipo);
    }
}

// The history names the document the note came from.
TEST(NfeCriacaoCabecalho, HistoryNamesTheDocument) {
    // Configuration, recipient and condition keep their defaults, so the history may depend only
    // on the document's origin and code.
    NfeCriacao::Entrada e;
    e.documento.codigo = 7;
    const struct {
        const char* origem;
        const char* historico;
    } casos[] = {{"V", "Venda Nº. 7"}, {"O", "O.S Nº. 7"}, {"C", "Entrada / Devolução (mercadoria) Nº. 7"}};
    for (const auto& k : casos) {
        e.documento.origem = k.origem;
        // The literals hold accents and the º sign, so they are decoded as UTF-8 before comparing.
        EXPECT_EQ(NfeCriacao::preenche(e).HISTORICO, QString::fromUtf8(k.historico));
    }
}
