/*
 * Turns a sale, service order or goods entry into a new NF-e row with its items. `cria` drives the
 * work: it locks the document, hands back a note that already exists, and otherwise gathers the
 * data with `le`, shapes it with `preenche`, obtains a key, inserts, links and imports the lines.
 * `preenche` and the helpers it calls work only on values in memory, so the header rules can be
 * followed without a database. All writes go through the transaction passed in, so the caller's
 * commit or rollback decides on the note, the link and the items together.
 */
#include "NfeCriacao.h"

#include "FormRegistry.h"

#include "DbError.h"
#include "Field.h"
#include "ModuloU.h"
#include "NfeBanco.h"
#include "NfeItens.h"
#include "NfeRegras.h"
#include "Query.h"
#include "Transaction.h"

namespace {

// What differs between the three origin documents.
struct NfeCrDocumento {
    // Each of the three selects takes :cod and returns the same column names, which is what lets
    // `le` read every origin with one block of code. A column added to one has to be added to all.
    const char* sql;
    const char* rotulo; // before the code in the history and the additional text
};

// The letter is compared exactly, without trimming, and an unknown one gives null. The entries are
// static, so the pointer stays valid and is not to be freed.
const NfeCrDocumento* nfeCrDocumento(const QString& origem) {
    // Each amount is coalesced because one null operand would make the whole SQL sum null. Goods
    // of 100 with a discount of 5, no final discount and freight of 10 give a VALOR of 105.
    static const NfeCrDocumento venda{
        "select CODIGO, CHCLIENTE as PARTE, CHCONDPAG, CHTRANSPORTADORA, MODFRETE_X02, TIPO_SAIDA,\n"
        "  CH_COD_VENDEDOR as VENDEDOR, NFEDEL_NNF_B08,\n"
        "  coalesce(VLSEM_DESC, 0) - coalesce(VL_DESC, 0) - coalesce(VL_DESC_FINAL, 0) + coalesce(VL_FRETE, "
        "0)\n"
        "    + coalesce(VL_SEGURO, 0) + coalesce(VL_OUTRASDESPESAS, 0) as VALOR, coalesce(VLTOTAL, 0) as "
        "TOTAL\n"
        "from TBL_VENDA where CODIGO = :cod",
        "Venda Nº. "};
    // The constants 0 and null stand in for the carrier and the freight mode, so `le` finds the
    // columns it asks for. VALOR and TOTAL are the same figure here.
    static const NfeCrDocumento os{
        "select CODIGO, CHCLIENTE as PARTE, CHCONDPAG, 0 as CHTRANSPORTADORA,\n"
        "  cast(null as char(1)) as MODFRETE_X02, TIPO_SAIDA, CHVENDEDOR as VENDEDOR,\n"
        "  NFEDEL_NNF_B08, coalesce(VLTOTAL_PROD, 0) as VALOR, coalesce(VLTOTAL_PROD, 0) as TOTAL\n"
        "from TBL_OS where CODIGO = :cod",
        "O.S Nº. "};
    // The supplier takes the place of the customer as PARTE, and TIPO is renamed so that the kind
    // arrives under the same name as for the other origins.
    static const NfeCrDocumento compra{
        "select CODIGO, CHFORNECEDOR as PARTE, CHCONDPAG, CHTRANSPORTADORA, MODFRETE_X02, TIPO as "
        "TIPO_SAIDA,\n"
        "  CH_COD_VENDEDOR as VENDEDOR, NFEDEL_NNF_B08,\n"
        "  coalesce(VLSEM_DESC, 0) - coalesce(VL_DESC_FINAL, 0) + coalesce(VALOR_FRETE, 0)\n"
        "    + coalesce(VALOR_SEGURO, 0) + coalesce(VALOR_OUTRAS_DESP, 0) as VALOR,\n"
        "  coalesce(TOTAL_NF, 0) as TOTAL\n"
        "from TBL_COMPRA where CODIGO = :cod",
        "Entrada / Devolução (mercadoria) Nº. "};
    if (origem == "V") return &venda;
    if (origem == "O") return &os;
    if (origem == "C") return &compra;
    return nullptr;
}

// These names serve both as columns of TBL_NF_CONFIG and as keys of `naturezas`. They must match
// what `colunaNatureza` assembles: a name missing here would be looked up without a result and
// leave the note without its default nature.
const char* const kNfeCrNaturezas[] = {
    "CFOP_SAIDA_DENTROESTADO",   "CFOP_SAIDA_FORAESTADO",     "CFOP_SAIDA_EXTERIOR",
    "CFOP_ENTRADA_DENTROESTADO", "CFOP_ENTRADA_FORAESTADO",   "CFOP_ENTRADA_EXTERIOR",
    "CFOP_SAIDA_DE_DEVOLUCAO",   "CFOP_SAIDA_FE_DEVOLUCAO",   "CFOP_SAIDA_EX_DEVOLUCAO",
    "CFOP_ENTRADA_DE_DEVOLUCAO", "CFOP_ENTRADA_FE_DEVOLUCAO", "CFOP_ENTRADA_EX_DEVOLUCAO"};
// The same agreement holds between these names and `colunaTexto`; a mismatch would silently drop
// the standard text.
const char* const kNfeCrTextos[] = {"INF_COMP_SAIDA", "INF_COMP_ENTRADA", "INF_COMP_SAIDA_DEVOLUCAO",
                                    "INF_COMP_ENTRADA_DEVOLUCAO"};

// `cria` binds every named parameter. The literals are the starting values shared by all new
// notes: STATUS_NFE_CURTO begins as 'N', one of the two states that NfeRegras::alteravel accepts,
// and the withheld amounts begin at zero.
const char* const kNfeCrInsere =
    "insert into TBL_NFE (CODIGO, ORIGEM, CHORIGEM, CHCLIENTE, CHCONDPAG, HISTORICO, CHTRANSPORTADORA,\n"
    "  MODFRETE_X02, TPNF_B11, TIPO_SAIDA, NFE_DESTINO, CHNATOP_B04, TIPO_PAG_B05, INFCLP_Z03, NNF_B08,\n"
    "  CODMUNICIPIO_FG_B12, CHUSUARIO, STATUS_NFE, STATUS_NFE_CURTO, TIPO_PROD_CONJUGADA_SERV,\n"
    "  TIPO_EMISSAONFE_B22, FINALIDADE_NFE_B25, IMPRESSA, CANCELADA, VSERV_TRANSP_X12, VBCRET_TRANSP_X13,\n"
    "  VPICMSRET_TRANSP_X14, VICMSRET_TRANSP_X15, VRETPIS_W24, VRETCOFINS_W25, VRETCSLL_W26, VBCIRRF_W27,\n"
    "  VIRRF_W28, VBCRETPREV_W29, VRETPREV_W30)\n"
    "values (:CODIGO, :ORIGEM, :CHORIGEM, :CHCLIENTE, :CHCONDPAG, :HISTORICO, :CHTRANSPORTADORA,\n"
    "  :MODFRETE_X02, :TPNF_B11, :TIPO_SAIDA, :NFE_DESTINO, :CHNATOP_B04, :TIPO_PAG_B05,\n"
    "  cast(:INFCLP_Z03 as blob sub_type text), :NNF_B08, :CODMUNICIPIO_FG_B12, :CHUSUARIO, :STATUS_NFE,\n"
    "  'N', 'P', 1, 1, 'N', 'N', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)";

// Looks up one text by key. A null or zero key means "none" and returns empty without a query; a
// key whose row is gone returns empty too, so a missing name does not stop the note. `sql` has to
// use :cod and select `coluna`.
QString nfeCrTexto(db::Transaction& t, const QString& sql, const QVariant& chave, const char* coluna) {
    if (!chave.isValid() || chave.isNull() || chave.toLongLong() == 0) return {};
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(sql);
    q.ParamByName("cod").setValue(chave);
    q.Open();
    return q.IsEmpty() ? QString() : q.FieldByName(coluna).AsString();
}

} // namespace

namespace NfeCriacao {

// The foreign municipality is tested first and wins over any state code. The codes are compared as
// numbers, so "35" and " 35 " agree and give "DE", while "35" and "31" give "FE". Both conversions
// must succeed: otherwise two empty codes would both read as 0 and pass for the same state.
QString regiao(const Destinatario& d, const QString& ufEmitente) {
    if (d.municipio.trimmed() == "9999999") return "EX";
    bool okDest = false, okEmit = false;
    const int dest = d.ufCodigo.trimmed().toInt(&okDest);
    const int emitente = ufEmitente.trimmed().toInt(&okEmit);
    return okDest && okEmit && dest == emitente ? "DE" : "FE";
}

// The name is put together from direction, region and kind. An outgoing "V" to "FE" gives
// CFOP_SAIDA_FORAESTADO, and an incoming "D" from "DE" gives CFOP_ENTRADA_DE_DEVOLUCAO: sales
// spell the region out, returns use its two letters.
QString colunaNatureza(bool entrada, const QString& regiao, const QString& tipoSaida) {
    if (tipoSaida != "V" && tipoSaida != "D") return {};
    const QString sentido = entrada ? "CFOP_ENTRADA_" : "CFOP_SAIDA_";
    if (tipoSaida == "V") {
        if (regiao == "DE") return sentido + "DENTROESTADO";
        if (regiao == "FE") return sentido + "FORAESTADO";
        // Whatever is neither "DE" nor "FE" ends up here, so a new region value would be treated
        // as foreign.
        return sentido + "EXTERIOR";
    }
    return sentido + regiao + "_DEVOLUCAO";
}

// The region plays no part here: an incoming "D" gives INF_COMP_ENTRADA_DEVOLUCAO wherever the
// recipient is.
QString colunaTexto(bool entrada, const QString& tipoSaida) {
    if (tipoSaida != "V" && tipoSaida != "D") return {};
    return QString(entrada ? "INF_COMP_ENTRADA" : "INF_COMP_SAIDA") + (tipoSaida == "D" ? "_DEVOLUCAO" : "");
}

Cabecalho preenche(const Entrada& e) {
    const Documento& d = e.documento;
    const NfeCrDocumento* doc = nfeCrDocumento(d.origem);
    const QString rotulo = doc ? QString::fromUtf8(doc->rotulo) : QString();
    // Only the origin decides the direction, not the kind: a document of "C" with kind "D" is
    // still an entry and gets TPNF_B11 = 0.
    const bool entrada = d.origem == "C";
    Cabecalho c;
    c.ORIGEM = d.origem;
    c.CHORIGEM = d.codigo;
    c.CHCLIENTE = d.parte;
    c.CHCONDPAG = d.condicao;
    c.HISTORICO = rotulo + QString::number(d.codigo);
    // A carrier of 0 leaves the variant invalid, so that no key 0 is written as if it were a
    // carrier.
    if (d.origem != "O" && d.transportadora != 0) c.CHTRANSPORTADORA = d.transportadora;
    // "9" is used when the document has no freight mode, and for a service order in every case.
    c.MODFRETE_X02 = d.origem != "O" && !d.modFrete.trimmed().isEmpty() ? d.modFrete.trimmed() : "9";
    c.TPNF_B11 = entrada ? 0 : 1;
    c.TIPO_SAIDA = d.tipoSaida.trimmed();
    c.NFE_DESTINO = regiao(e.destinatario, e.configuracao.ufCodigo);
    const QString natureza = colunaNatureza(entrada, c.NFE_DESTINO, c.TIPO_SAIDA);
    if (!natureza.isEmpty()) {
        const QVariant v = e.configuracao.naturezas.value(natureza);
        // A configured nature of 0 counts as not configured, like null, and the field stays
        // invalid.
        if (v.isValid() && !v.isNull() && v.toLongLong() != 0) c.CHNATOP_B04 = v;
    }
    // Only payment condition 1 gives 0. Any other condition gives 1, a null one included, since it
    // converts to 0.
    c.TIPO_PAG_B05 = d.condicao.toLongLong() == 1 ? 0 : 1;
    const QString texto = colunaTexto(entrada, c.TIPO_SAIDA);
    // The amount shown is `valor`, not the `total` that `cria` later compares with the note.
    // Payment condition, document and seller come first, and the configured text for the direction
    // and kind closes the line.
    c.INFCLP_Z03 = "Forma de Pagamento: " + e.condicao + " R$ " + d.valor.toString(2) + " * " + rotulo +
                   QString::number(d.codigo) + " * VENDEDOR: " + e.vendedor + " * " +
                   (texto.isEmpty() ? QString() : e.configuracao.textos.value(texto));
    // This is the number as the document remembers it. The insert in `cria` does not use it but
    // takes the number from `chaveNova`, which also checks that the old key is free.
    if (e.reaproveita && d.numeroExcluido.isValid() && !d.numeroExcluido.isNull())
        c.NNF_B08 = d.numeroExcluido;
    c.CODMUNICIPIO_FG_B12 = e.configuracao.municipio;
    c.CHUSUARIO = e.usuario;
    return c;
}

// An unknown origin or a missing document throws. A missing configuration row, recipient,
// condition or seller only leaves its fields empty, and `preenche` copes with that.
Entrada le(db::Transaction& t, const QString& origem, int chOrigem, bool reaproveita, int usuario) {
    const NfeCrDocumento* fonte = nfeCrDocumento(origem);
    if (!fonte) throw db::DbError(QString::fromUtf8("Origem da NF-e desconhecida: ") + origem);
    Entrada e;
    e.reaproveita = reaproveita;
    e.usuario = usuario;
    Documento& d = e.documento;
    d.origem = origem;
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(fonte->sql);
    q.ParamByName("cod").setAsInteger(chOrigem);
    q.Open();
    if (q.IsEmpty())
        throw db::DbError(
            QString::fromUtf8("O documento de origem da NF-e não existe mais no Banco de Dados."));
    d.codigo = q.FieldByName("CODIGO").AsInteger();
    d.parte = q.FieldByName("PARTE").Value();
    d.condicao = q.FieldByName("CHCONDPAG").Value();
    // Null and 0 are folded into 0, so `preenche` has a single value to test for "no carrier".
    d.transportadora =
        q.FieldByName("CHTRANSPORTADORA").IsNull() ? 0 : q.FieldByName("CHTRANSPORTADORA").AsInteger();
    d.modFrete = q.FieldByName("MODFRETE_X02").AsString();
    d.tipoSaida = q.FieldByName("TIPO_SAIDA").AsString().trimmed();
    d.vendedor = q.FieldByName("VENDEDOR").Value();
    d.numeroExcluido = q.FieldByName("NFEDEL_NNF_B08").Value();
    d.valor = q.FieldByName("VALOR").IsNull() ? db::Money() : q.FieldByName("VALOR").AsMoney();
    d.total = q.FieldByName("TOTAL").AsMoney();
    q.Close();

    q.setSQL("select * from TBL_NF_CONFIG WHERE CODIGO=1");
    q.Open();
    // Without the configuration row the emitter's state stays empty, so `regiao` answers "FE" for
    // any recipient outside "9999999", and no default nature is found.
    if (!q.IsEmpty()) {
        e.configuracao.ufCodigo = q.FieldByName("UF_COD_B02").AsString();
        e.configuracao.municipio = q.FieldByName("CODMUNICIPIO_C10").AsString();
        for (const char* c : kNfeCrNaturezas)
            e.configuracao.naturezas.insert(c, q.FieldByName(c).Value());
        for (const char* c : kNfeCrTextos)
            e.configuracao.textos.insert(c, q.FieldByName(c).AsString());
    }
    q.Close();

    // The left join keeps the recipient when its municipality has no IBGE row. Only the state code
    // is then missing, and the region falls to "FE".
    q.setSQL("select C.ENDDEST_CODMUNICIPIO_E10, M.UF as UFDEST\n"
             "from TBL_CLIENTE C\n"
             "LEFT JOIN TBL_NF_MUNICIPIO_IBGE M ON (C.ENDDEST_CODMUNICIPIO_E10 = M.MUNICIPIO)\n"
             "where C.CODIGO = :cod");
    q.ParamByName("cod").setValue(d.parte);
    q.Open();
    if (!q.IsEmpty()) {
        e.destinatario.municipio = q.FieldByName("ENDDEST_CODMUNICIPIO_E10").AsString();
        e.destinatario.ufCodigo = q.FieldByName("UFDEST").AsString();
    }
    q.Close();

    e.condicao =
        nfeCrTexto(t, "select DESCRICAO from TBL_CONDPAG where CODIGO = :cod", d.condicao, "DESCRICAO");
    // Sellers are looked up in TBL_CLIENTE, the same table as the recipients.
    e.vendedor = nfeCrTexto(t, "select NOME_FANTASIA from TBL_CLIENTE where CODIGO = :cod", d.vendedor,
                            "NOME_FANTASIA");
    return e;
}

Criacao cria(db::Transaction& t, const QString& origem, int chOrigem, bool reaproveita, int usuario) {
    // An unknown origin skips the lock and is refused just below, when `le` throws.
    if (const auto o = NfeRegras::origem(origem)) {
        // Held to the commit: a second "Gera N.F." on the document waits here and then finds the note.
        db::Query trava(&Modulo->Conect, &t);
        // The subquery tells a live link from a stale one: if CHNF_2 holds 500 but no note 500
        // exists, EXISTE is 0 and a new note is made. The table name cannot be a parameter, so it
        // is joined into the text, and it comes from the fixed names in NfeRegras::origem.
        trava.setSQL("select D.CHNF_2, (select count(*) from TBL_NFE N where N.CODIGO = D.CHNF_2) as EXISTE\n"
                     "from " +
                     o->tabela + " D where D.CODIGO = :DOC\nwith lock");
        trava.ParamByName("DOC").setAsInteger(chOrigem);
        trava.Open();
        if (!trava.IsEmpty() && trava.FieldByName("CHNF_2").AsInteger() != 0 &&
            trava.FieldByName("EXISTE").AsInteger() > 0)
            return {trava.FieldByName("CHNF_2").AsInteger(), true, {}, {}};
    }
    // Reading after the lock means that no other transaction can change the document's row between
    // this read and the commit.
    const Entrada e = le(t, origem, chOrigem, reaproveita, usuario);
    // the kind chooses each item's ICMS group: without it the items would go without CST and ICMS
    if (e.documento.tipoSaida != "V" && e.documento.tipoSaida != "D")
        throw db::DbError(mensagemSemTipo(origem, chOrigem));
    const Cabecalho c = preenche(e);
    // The key is requested only after the refusals above, so a refused document does not use one
    // up.
    const NfeBanco::ChaveNova nova = NfeBanco::chaveNova(t, origem, chOrigem, reaproveita);

    db::Query q(&Modulo->Conect, &t);
    q.setSQL(kNfeCrInsere);
    // a new row of the NF-e editor's, its items with it
    const int tela = FormRegistry::screenOf("TFCadNfe_saida");
    q.declareWrite(db::WriteKind::Insert, tela);
    q.ParamByName("CODIGO").setAsInteger(nova.codigo);
    q.ParamByName("ORIGEM").setAsString(c.ORIGEM);
    q.ParamByName("CHORIGEM").setAsInteger(c.CHORIGEM);
    q.ParamByName("CHCLIENTE").setValue(c.CHCLIENTE);
    q.ParamByName("CHCONDPAG").setValue(c.CHCONDPAG);
    q.ParamByName("HISTORICO").setAsString(c.HISTORICO);
    q.ParamByName("CHTRANSPORTADORA").setValue(c.CHTRANSPORTADORA);
    q.ParamByName("MODFRETE_X02").setAsString(c.MODFRETE_X02);
    q.ParamByName("TPNF_B11").setAsInteger(c.TPNF_B11);
    q.ParamByName("TIPO_SAIDA").setAsString(c.TIPO_SAIDA);
    q.ParamByName("NFE_DESTINO").setAsString(c.NFE_DESTINO);
    q.ParamByName("CHNATOP_B04").setValue(c.CHNATOP_B04);
    q.ParamByName("TIPO_PAG_B05").setAsInteger(c.TIPO_PAG_B05);
    q.ParamByName("INFCLP_Z03").setAsString(c.INFCLP_Z03);
    // The deleted note's number comes with its key only while that key is free.
    const QVariant numero = nova.numero.isValid() && !nova.numero.isNull() ? nova.numero : QVariant();
    q.ParamByName("NNF_B08").setValue(numero);
    q.ParamByName("CODMUNICIPIO_FG_B12").setAsString(c.CODMUNICIPIO_FG_B12);
    q.ParamByName("CHUSUARIO").setAsInteger(c.CHUSUARIO);
    q.ParamByName("STATUS_NFE").setAsString(kAguardandoValidacao);
    q.ExecSQL();

    // From here CHNF_2 names the new note, and this is the link that the check at the top finds on
    // a later call.
    NfeBanco::gravaVinculo(t, origem, chOrigem, nova.codigo);
    const NfeItens::Importacao i =
        NfeItens::importa(t, origem, chOrigem, NfeItens::Nota{nova.codigo, c.TPNF_B11, c.NFE_DESTINO, tela});
    // The items' taxes come from the products' tax groups: the note may be worth another amount.
    q.setSQL("select coalesce(VNF_W16, 0) from TBL_NFE where CODIGO = :cod");
    // The total can be read only now: the insert does not set VNF_W16, and the items exist only
    // once the import has run. An empty total counts as zero.
    q.ParamByName("cod").setAsInteger(nova.codigo);
    q.Open();
    const db::Money total = q.Fields(0).AsMoney();
    q.Close();
    return {nova.codigo, false, i.aviso(), mensagemDiferenca(origem, chOrigem, total, e.documento.total)};
}

// The comparison is exact, so a difference of a single cent already produces the notice.
QString mensagemDiferenca(const QString& origem, int codigo, db::Money nota, db::Money documento) {
    if (nota == documento) return {};
    auto reais = [](db::Money v) {
        return db::formatValue(QVariant::fromValue(v), "R$ #,##0.00", db::FieldType::Numeric, -2);
    };
    const QString numero = QString::number(codigo);
    // The phrase has to continue "diferente do valor", which is why each variant starts with its
    // own preposition. Any origin other than "O" and "C" is worded as a sale.
    const QString valor = origem == "O" ? "dos produtos da O.S Nº. " + numero
                          : origem == "C"
                              ? QString::fromUtf8("da Entrada / Devolução (mercadoria) Nº. ") + numero
                              : "da Venda Nº. " + numero;
    // The three texts are passed in one `arg` call, which replaces the markers in a single pass,
    // so a percent sign inside a value is not taken for a marker.
    return QString::fromUtf8(
               "O total da NF-e, %1, é diferente do valor %2, %3: os impostos dos itens da NF-e "
               "foram calculados pelos grupos de tributação dos produtos.\n"
               "Confira os itens da NF-e e os grupos de tributação dos produtos antes de enviá-la; "
               "o documento e o seu movimento financeiro não foram alterados.")
        .arg(reais(nota), valor, reais(documento));
}

QString mensagemSemTipo(const QString& origem, int codigo) {
    const QString documento = origem == "O" ? "A O.S." : origem == "C" ? "A entrada" : "A venda";
    return documento + QString::fromUtf8(" nº %1 não diz se é venda ou devolução (Tipo Saída vazio): sem "
                                         "isso os itens da NF-e ficariam sem CST e sem ICMS.")
                           .arg(codigo);
}

// The text promises that the note will be opened. `cria` only returns its key, with `existente`
// set, so opening it is up to the caller.
QString mensagemExistente(const QString& origem, int nota) {
    const QString documento = origem == "O" ? "Esta O.S." : origem == "C" ? "Esta entrada" : "Esta venda";
    return documento + QString::fromUtf8(" já possui a NF-e de código ") + QString::number(nota) +
           QString::fromUtf8(", gerada em outra estação. Ela será aberta.");
}

} // namespace NfeCriacao
