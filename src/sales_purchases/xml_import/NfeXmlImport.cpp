/*
 * Turns a parsed note into the header and lines of a purchase and hands them to Grava_Importacao.
 * Importa first does all that needs no writing: header checks, conversion of every item and the
 * question about rounding. Only then does it register a missing supplier, product, unit or NCM,
 * committing each as it goes, so a refusal after that point leaves those records in place. Items
 * of the same product are then joined, checked against the lines the purchase already has, and
 * written together. The helpers return false to stop the import, having told the user why.
 */
#include "NfeXmlImport.h"

#include "Clock.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "PurchaseLineRules.h"
#include "Query.h"
#include "RotinasU.h"
#include "Transaction.h"

#include <QSet>

namespace {

// Strips dots, slashes, hyphens and spaces from the stored number, so the parameter must hold
// digits only, and a supplier is found whether or not its number was saved with punctuation.
const QString kFornecedor =
    "select CODIGO from TBL_CLIENTE\n"
    "where REPLACE(REPLACE(REPLACE(REPLACE(CGC, '.', ''), '/', ''), '-', ''), ' ', '') "
    "= :cod\norder by CODIGO";
const QString kInsereFornecedor =
    "insert into TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CGC, FONE1, INSCEST, TIPOPESSOA, CH_COD_CATEG, "
    "TP_FORNECEDOR, ENDDEST_LOGRADOURO_E06, ENDDEST_NUMERO_E07, ENDDEST_COMPLEMENTO_E08, ENDDEST_BAIRRO_E09, "
    "ENDDEST_CODMUNICIPIO_E10, ENDDEST_CEP_E13, ENDDEST_CODPAIS_E14)\n"
    "values (:CODIGO, :NOME, :NOME_FANTASIA, :CGC, :FONE1, :INSCEST, 'J', 2, 'S', :LOGRADOURO, :NUMERO, "
    ":COMPLEMENTO, :BAIRRO, :MUNICIPIO, :CEP, :PAIS)";
// A match on either barcode or name is enough; with several matches the lowest CODIGO is taken, as
// only the first row is read.
const QString kProdutoBarraNome = "select CODIGO from TBL_PRODUTO\n"
                                  "where CODBARRA=:codbarra or NOME=:codnome\norder by CODIGO";
const QString kProdutoNome = "select CODIGO from TBL_PRODUTO\nwhere NOME=:codnome\norder by CODIGO";
const QString kInsereProduto =
    "insert into TBL_PRODUTO (CODIGO, NOME, CODBARRA, PRECOCOMPRA, SITUACAO, ST_SAIDA, SUJEITO_IPI, "
    "CALCULO_IPI_POR_UNIDADE, CALCULO_AUTOMATICO, CHUNIDADE)\n"
    "values (:CODIGO, :NOME, :CODBARRA, :PRECOCOMPRA, 'A', 'N', 'N', 'N', 'N', :CHUNIDADE)";
const QString kUnidade = "select CODIGO from TBL_UNIDADE\nwhere SIGLA=:cod\norder by CODIGO";
const QString kInsereUnidade =
    "insert into TBL_UNIDADE (CODIGO, DESCRICAO, SIGLA, QUANTIDADE, ESTOQUE, MULTIPLICATIVO)\n"
    "values (:CODIGO, :SIGLA, :SIGLA, 1, '1', 1)";
const QString kCfop = "select CODIGO from TBL_NATUREZA_OP\nWHERE CFOP=:cod\norder by CODIGO";
const QString kNcm = "select CODIGO from TBL_CLASSIF_FISCAL\nwhere CL_FISC=:cod\norder by CODIGO";
const QString kInsereNcm =
    "insert into TBL_CLASSIF_FISCAL (CODIGO, CL_FISC, DESCRICAO, CH_CLASSIF_FISCAL_CAPITULO)\n"
    "values (:CODIGO, :CL_FISC, '', :CAPITULO)";
const QString kOrigem = "select CODIGO from TBL_NF_ORIGEM_MERCADORIA\nWHERE NUMERO=:cod\norder by CODIGO";
const QString kCstIcms = "select CODIGO from TBL_SITUACAO_TRIB\n"
                         "WHERE (IMP_TRIBUTACAO='ICMS' OR IMP_TRIBUTACAO='ICMS_CSOSN')  AND CST=:cod\n"
                         "order by CODIGO";
const QString kCst = "select CODIGO from TBL_SITUACAO_TRIB\n"
                     "WHERE IMP_TRIBUTACAO=:kind  AND CST=:cod\norder by CODIGO";
// The purchase's lines of a product.
const QString kProdutoNaCompra = "select count(*) from TBL_ITENS_COMPRA\n"
                                 "where CHCOMPRA=:compra and CHPRODUTO=:produto";
// The purchase being edited is left out, so its own key does not count as an earlier import.
const QString kChaveImportada = "select CODIGO, NUM_NF from TBL_COMPRA\n"
                                "where IDNFE=:chave and CODIGO<>:compra\norder by CODIGO";

// Keeps only the ASCII digits 0 to 9; other Unicode digits are dropped along with punctuation.
QString digits(const QString& text) {
    QString d;
    for (QChar c : text)
        if (c >= '0' && c <= '9') d += c;
    return d;
}

// Text for a column: empty gives NULL, longer text is cut to the column's width.
QVariant texto(const QString& text, int width) {
    // Trimmed before the cut, so leading spaces do not use up the width and text made only of
    // spaces becomes NULL.
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t.left(width));
}

} // namespace

NfeXmlImport::NfeXmlImport(db::Database* database, db::Transaction& catalogo, PurchaseImportTarget& compra,
                           Hooks hooks)
    : database_(database), catalogo_(catalogo), compra_(compra), hooks_(std::move(hooks)) {}

// ---- helpers ----

QString NfeXmlImport::Formata_CNPJ(const QString& d) {
    // "12345678000195" becomes "12.345.678/0001-95"; anything that is not 14 characters long is
    // returned as it came.
    if (d.size() != 14) return d;
    return d.left(2) + "." + d.mid(2, 3) + "." + d.mid(5, 3) + "/" + d.mid(8, 4) + "-" + d.mid(12, 2);
}

// One leading zero is dropped before the length is judged: "01133334444" has 11 digits, becomes 10
// and gives "(11) 3333-4444", while 11 remaining digits give a five-digit first part. Other
// lengths stay bare digits, cut to 17.
QString NfeXmlImport::Formata_Fone(const QString& fone) {
    QString d = digits(fone);
    if (d.startsWith('0')) d.remove(0, 1);
    if (d.size() == 10) return "(" + d.left(2) + ") " + d.mid(2, 4) + "-" + d.mid(6);
    if (d.size() == 11) return "(" + d.left(2) + ") " + d.mid(2, 5) + "-" + d.mid(7);
    return d.left(17);
}

// "84713012" gives 84 and "05" gives 5. Less than two digits, a non-digit, 00, 98 or 99 all fall
// back to 1, so a new NCM always gets a chapter.
int NfeXmlImport::Capitulo_NCM(const QString& ncm) {
    const QString two = ncm.left(2);
    bool ok = false;
    const int chapter = two.size() == 2 && digits(two) == two ? two.toInt(&ok) : 0;
    return ok && chapter >= 1 && chapter <= 97 ? chapter : 1;
}

// Converts only a to z, so "Pão" becomes "PãO". Product names are searched and saved through this
// same conversion; changing it would stop products saved earlier from being found by name.
QString NfeXmlImport::Maiusculas(const QString& text) {
    QString t = text;
    for (QChar& c : t)
        if (c >= 'a' && c <= 'z') c = QChar(c.unicode() - 'a' + 'A');
    return t;
}

// Tests presence and length only, not the digits or the check digit. A barcode that fails is
// neither searched for nor saved.
bool NfeXmlImport::Codigo_Barras_Valido(const QString& cean) {
    const QString t = cean.trimmed();
    return !t.isEmpty() && t.compare("SEM GTIN", Qt::CaseInsensitive) != 0 && t.size() <= 14;
}

// Falls back to the note's Id without its "NFe" prefix. The result may be empty, and checkHeader
// then skips the search for an earlier import.
QString NfeXmlImport::Chave_Acesso(const NfeFields& header) {
    const QString chave = header.value("chNFe").trimmed();
    if (!chave.isEmpty()) return chave;
    QString id = header.value("infNFe_Id").trimmed();
    if (id.startsWith("NFe")) id.remove(0, 3);
    return id;
}

// The separators are not examined, only that the three parts hold 8 digits. Month 13 or the 30th
// of February passes that test but makes an invalid QDate, which checkHeader refuses.
QDate NfeXmlImport::Data_Emissao(const NfeFields& header) {
    QString text = header.value("dEmi").trimmed();
    if (text.isEmpty()) text = header.value("dhEmi").trimmed().left(10);
    // year in characters 1-4, month in 6-7, day in 9-10
    if (text.size() != 10) return {};
    const QString y = text.left(4), m = text.mid(5, 2), d = text.mid(8, 2);
    if (digits(y + m + d).size() != 8) return {};
    return QDate(y.toInt(), m.toInt(), d.toInt());
}

// Only shows the text. Some callers use it as a notice and carry on, so stopping the import is up
// to the caller's return value.
void NfeXmlImport::refuse(const QString& text) {
    Mensagem(text, MessageKind::Alerta);
}

// A retaining commit saves the work and keeps the transaction open, so later queries can go on
// using catalogo_.
void NfeXmlImport::commit() {
    Modulo->Controla_Transacao(catalogo_, TransactionAction::CommitRetaining);
}

// The statement must name its parameter :cod and select the key first. 0 means no row, and callers
// treat it as not registered.
int NfeXmlImport::lookup(const QString& sql, const QVariant& code) {
    db::Query q(database_, &catalogo_);
    q.setSQL(sql);
    q.ParamByName("cod").setValue(code);
    q.Open();
    return q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
}

int NfeXmlImport::taxLookup(NfeTaxMapping::Lookup kind, const QString& code) {
    // The kind is part of the memo because one code can exist for several taxes: code "00" is kept
    // as "1|00" for SituacaoIcms and "2|00" for SituacaoPis. Misses are kept as 0 too, so an
    // unknown code is queried once per import object.
    const QString memo = QString::number(int(kind)) + "|" + code;
    if (taxKeys_.contains(memo)) return taxKeys_.value(memo);
    int key = 0;
    if (!code.isEmpty()) {
        db::Query q(database_, &catalogo_);
        switch (kind) {
        case NfeTaxMapping::Lookup::Origem:
            q.setSQL(kOrigem);
            break;
        case NfeTaxMapping::Lookup::SituacaoIcms:
            q.setSQL(kCstIcms);
            break;
        // PIS, COFINS and IPI share one statement and differ only in the :kind text.
        default:
            q.setSQL(kCst);
            q.ParamByName("kind").setAsString(kind == NfeTaxMapping::Lookup::SituacaoPis      ? "PIS"
                                              : kind == NfeTaxMapping::Lookup::SituacaoCofins ? "COFINS"
                                                                                              : "IPI");
            break;
        }
        q.ParamByName("cod").setAsString(code);
        q.Open();
        key = q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
    }
    taxKeys_.insert(memo, key);
    return key;
}

// ---- the import ----

bool NfeXmlImport::Importa(const NfeXmlNote& note, const QString& xml) {
    if (!checkHeader(note)) return false;
    QList<Item> items;
    // Every item is converted before anything is registered, so a bad value in the last item
    // leaves the catalogue untouched. Each Item keeps a pointer into note.items, so the note must
    // outlive the list.
    for (const NfeFields& fields : note.items) {
        Item item;
        if (!buildLine(fields, item)) return false;
        items.append(item);
    }
    if (items.isEmpty()) {
        refuse("O XML da NF-e não possui itens de produtos: nada a importar!");
        return false;
    }
    if (!checkRounding(items)) return false;

    // From here on records may be inserted and committed, which is why the checks that can be made
    // without them come first.
    const int codFornecedor = fornecedor(note.header);
    for (Item& item : items)
        if (!resolveItem(item)) return false;
    // Joining needs the product codes that resolveItem found, and has to come before
    // checkProducts, which refuses a repeated product.
    items = joinItems(items);
    if (!checkProducts(items)) return false;

    QList<NfeColumns> lines;
    for (const Item& item : items) {
        NfeColumns line{{"CHPRODUTO", item.produto}};
        line += item.valores;
        line += NfeColumns{{"CH_CFOP", item.cfop},
                           {"CHCLASSIF_FISCAL", item.ncm},
                           {"V01_INFADPROD", texto(item.fields->value("infAdProd"), 500)}};
        line += item.tributos;
        lines.append(line);
    }
    if (!compra_.Grava_Importacao(headerColumns(note.header, codFornecedor, xml), lines)) return false;
    Mensagem("Importação do XML da NF-e concluida!", MessageKind::Alerta);
    return true;
}

// Besides checking, this fills ipi_, st_ and baseSt_, which headerColumns writes later, so it has
// to run first.
bool NfeXmlImport::checkHeader(const NfeXmlNote& note) {
    const NfeFields& h = note.header;
    const QString cnpj = digits(h.value("emit_CNPJ"));
    if (cnpj.isEmpty()) {
        refuse("O emitente desta NF-e não possui CNPJ: o fornecedor não pode ser localizado nem "
               "cadastrado pelo CNPJ. Importação cancelada!");
        return false;
    }
    // The length is tested on the digits alone, so a number typed in the grid with punctuation is
    // accepted.
    if (cnpj.size() != 14 || !Valida_CNPJ(cnpj)) {
        refuse("O CNPJ do emitente desta NF-e (" + h.value("emit_CNPJ").trimmed() +
               ") não é válido. Importação cancelada!");
        return false;
    }
    if (!Data_Emissao(h).isValid()) {
        const QString shown = h.value("dEmi").trimmed().isEmpty() ? h.value("dhEmi") : h.value("dEmi");
        refuse("A data de emissão desta NF-e (\"" + shown.trimmed() +
               "\") não é uma data válida. Importação cancelada!");
        return false;
    }
    const std::pair<const char*, db::Money*> totals[] = {{"vIPI", &ipi_}, {"vST", &st_}, {"vBCST", &baseSt_}};
    for (const auto& [field, total] : totals)
        *total = NfeXmlReader::valor(h.value(field), QString(field) + " (totais)");
    const QString chave = Chave_Acesso(h);
    if (!chave.isEmpty()) {
        db::Query q(database_, &catalogo_);
        q.setSQL(kChaveImportada);
        q.ParamByName("chave").setAsString(chave);
        q.ParamByName("compra").setAsInteger(compra_.Codigo_Compra());
        q.Open();
        if (!q.IsEmpty()) {
            refuse("Esta NF-e (chave de acesso " + chave + ") já foi importada na Compra nº " +
                   q.FieldByName("CODIGO").AsString() + " (N.F. " +
                   q.FieldByName("NUM_NF").AsString().trimmed() + "). Importação cancelada!");
            return false;
        }
    }
    return true;
}

// Fills the order that the rest relies on by index: valores[0] quantity, [1] unit price, [2]
// discount, [3] freight, [4] insurance, [5] other expenses. Reordering the table would break qtd,
// unitario, resolveItem and joinItems.
bool NfeXmlImport::buildLine(const NfeFields& fields, Item& item) {
    item.fields = &fields;
    const QString n = fields.value("nItem").trimmed();
    item.rotulo = "Item " + n + " da NF-e: " + fields.value("xProd").trimmed();
    const QString label = "item " + n;
    const struct {
        const char* field;
        const char* column;
    } amounts[] = {{"qCom", "QTD"},        {"vUnCom", "VL_UNIT"}, {"vDesc", "VL_DESC"},
                   {"vFrete", "VL_FRETE"}, {"vSeg", "VL_SEGURO"}, {"vOutro", "VL_OUTRASDESPESAS"}};
    for (const auto& a : amounts)
        item.valores.append({a.column, QVariant::fromValue(NfeXmlReader::valor(
                                           fields.value(a.field), QString(a.field) + " (" + label + ")"))});
    // Starts at 1 to leave the quantity out; that one goes to amountRefusal below, with unit price
    // and discount.
    for (int i = 1; i < int(std::size(amounts)); ++i)
        if (item.valores[i].value.value<db::Money>() < db::Money()) {
            refuse("O valor de " + QString(amounts[i].field) + " do item " + n + " da NF-e (" +
                   fields.value("xProd").trimmed() + ") não pode ser negativo: " +
                   fields.value(amounts[i].field).trimmed() + ". Importação cancelada!");
            return false;
        }
    item.numeros = QStringList{n};
    // Computed from the two-decimal values the purchase stores, so it can differ from the note:
    // 1000 at 0.332 is kept as 1000 x 0.33 = 330.00, while vProd says 332.00. checkRounding
    // reports such differences.
    item.valorLinha = RoundN(qtd(item) * unitario(item), 2);
    const QString vProd = fields.value("vProd").trimmed();
    // Without vProd there is nothing to compare with, so the line's own value is used and no
    // difference appears.
    item.valorNota = vProd.isEmpty() ? item.valorLinha : NfeXmlReader::valor(vProd, "vProd (" + label + ")");
    item.tributos = NfeTaxMapping::map(
        fields, [this](NfeTaxMapping::Lookup kind, const QString& code) { return taxLookup(kind, code); },
        label);
    const QString refusal = PurchaseLineRules::amountRefusal(item.valores[0].value.value<db::Money>(),
                                                             item.valores[1].value.value<db::Money>(),
                                                             item.valores[2].value.value<db::Money>());
    if (refusal.isEmpty()) return true;
    refuse(refusal + "\n\n" + item.rotulo);
    return false;
}

// Returns the supplier's code, registering one from the note's issuer when the CNPJ is unknown.
// The message is only a notice; the user is not given a choice.
int NfeXmlImport::fornecedor(const NfeFields& h) {
    const QString cnpj = digits(h.value("emit_CNPJ"));
    int codigo = lookup(kFornecedor, cnpj);
    if (codigo != 0) return codigo;
    refuse(
        "Fornecedor não localizado (busca através do cnpj), clique em ok e este fornecedor será cadastrado!");
    const QString nome = Maiusculas(h.value("emit_xNome").trimmed());
    // Without a trade name the company name is used for both columns.
    const QString fantasia =
        h.value("xFant").trimmed().isEmpty() ? nome : Maiusculas(h.value("xFant").trimmed());
    db::Query q(database_, &catalogo_);
    q.setSQL(kInsereFornecedor);
    q.ParamByName("CODIGO").setAsInteger(Modulo->Gera_codigo("COD_CLI"));
    q.ParamByName("NOME").setValue(nome.left(100));
    q.ParamByName("NOME_FANTASIA").setValue(fantasia.left(100));
    q.ParamByName("CGC").setValue(Formata_CNPJ(cnpj));
    q.ParamByName("FONE1").setValue(texto(Formata_Fone(h.value("enderEmit_fone")), 17));
    q.ParamByName("INSCEST").setValue(texto(h.value("emit_IE"), 18));
    const struct {
        const char* param;
        const char* field;
        int width;
        bool upper;
    } address[] = {{"LOGRADOURO", "enderEmit_xLgr", 60, true},  {"NUMERO", "enderEmit_nro", 60, true},
                   {"COMPLEMENTO", "enderEmit_xCpl", 60, true}, {"BAIRRO", "enderEmit_xBairro", 60, true},
                   {"MUNICIPIO", "enderEmit_cMun", 7, false},   {"CEP", "enderEmit_CEP", 8, false},
                   {"PAIS", "enderEmit_cPais", 4, false}};
    for (const auto& a : address) {
        const QString value = h.value(a.field);
        q.ParamByName(a.param).setValue(texto(a.upper ? Maiusculas(value) : value, a.width));
    }
    q.ExecSQL();
    commit();
    // The number was saved with punctuation but kFornecedor strips it, so the new row is found by
    // its digits.
    return lookup(kFornecedor, cnpj);
}

// Looks for the product by barcode and name, then asks the user, and registers a new one when the
// answer is 0. Returns false only when a new product would have no unit.
bool NfeXmlImport::resolveItem(Item& item) {
    const NfeFields& f = *item.fields;
    const QString nome = Maiusculas(f.value("xProd").trimmed());
    const QString barra = f.value("cEAN").trimmed();
    {
        db::Query q(database_, &catalogo_);
        if (Codigo_Barras_Valido(barra)) {
            q.setSQL(kProdutoBarraNome);
            q.ParamByName("codbarra").setAsString(barra);
        } else {
            q.setSQL(kProdutoNome);
        }
        q.ParamByName("codnome").setAsString(nome);
        q.Open();
        if (!q.IsEmpty()) item.produto = q.Fields(0).AsInteger();
    }
    if (item.produto == 0) {
        refuse("Produto (" + f.value("xProd").trimmed() +
               ") não localizado, clique em ok e selecione um produto que desejar ou então clique no botão "
               "inserir produto para cadastrar este como novo produto!");
        // Without a hook the answer counts as 0, and the product is registered without asking.
        item.produto = hooks_.escolheProduto ? hooks_.escolheProduto(f) : 0;
    }
    if (item.produto <= 0) {
        const QString uCom = Maiusculas(f.value("uCom").trimmed());
        if (uCom.isEmpty()) {
            refuse("A unidade comercial (uCom) não foi informada no XML da NF-e; o produto não pode ser "
                   "cadastrado. Importação cancelada!\n\n" +
                   item.rotulo);
            return false;
        }
        // The unit comes first because the new product's row refers to its code.
        const int codUnidade = unidade(uCom);
        item.produto = Modulo->Gera_codigo("COD_PRODUTO");
        db::Query q(database_, &catalogo_);
        q.setSQL(kInsereProduto);
        q.ParamByName("CODIGO").setAsInteger(item.produto);
        q.ParamByName("NOME").setAsString(nome.left(80));
        q.ParamByName("CODBARRA").setValue(Codigo_Barras_Valido(barra) ? QVariant(barra) : QVariant());
        // The unit price as rounded for the purchase line, not the note's longer figure.
        q.ParamByName("PRECOCOMPRA").setValue(item.valores[1].value);
        q.ParamByName("CHUNIDADE").setAsInteger(codUnidade);
        q.ExecSQL();
        commit();
    }
    // An unknown CFOP just gives 0; unlike an NCM, it is not registered.
    item.cfop = lookup(kCfop, f.value("CFOP").trimmed());
    item.ncm = ncm(item);
    return true;
}

int NfeXmlImport::unidade(const QString& uCom) {
    // Cut before both the search and the insert, so a longer unit finds its row again next time:
    // "CAIXA12" is saved and searched as "CAIXA1".
    const QString sigla = uCom.left(6);
    const int codigo = lookup(kUnidade, sigla);
    if (codigo != 0) return codigo;
    db::Query q(database_, &catalogo_);
    q.setSQL(kInsereUnidade);
    const int novo = Modulo->Gera_codigo("COD_UNIDADE");
    q.ParamByName("CODIGO").setAsInteger(novo);
    q.ParamByName("SIGLA").setAsString(sigla);
    q.ExecSQL();
    commit();
    return novo;
}

// An item without an NCM gets 0 and no message. A missing one is inserted with an empty
// description, which the user can complete through the hook.
int NfeXmlImport::ncm(const Item& item) {
    const QString code = item.fields->value("NCM").trimmed();
    if (code.isEmpty()) return 0;
    const int codigo = lookup(kNcm, code);
    if (codigo != 0) return codigo;
    refuse("NCM do produto (" + item.fields->value("xProd").trimmed() +
           ") não localizado, clique em ok e finalize o cadastro deste NCM!");
    const int novo = Modulo->Gera_codigo("COD_CLASSIF_FISCAL");
    {
        db::Query q(database_, &catalogo_);
        q.setSQL(kInsereNcm);
        q.ParamByName("CODIGO").setAsInteger(novo);
        q.ParamByName("CL_FISC").setAsString(code.left(14));
        q.ParamByName("CAPITULO").setAsInteger(Capitulo_NCM(code));
        q.ExecSQL();
    }
    // Committed before the hook opens an editor on this key, since another transaction could not
    // see the row until then.
    commit();
    if (hooks_.completaNcm) {
        hooks_.completaNcm(novo);
        commit();
    }
    return novo;
}

db::Money NfeXmlImport::qtd(const Item& item) {
    return item.valores[0].value.value<db::Money>();
}

db::Money NfeXmlImport::unitario(const Item& item) {
    return item.valores[1].value.value<db::Money>();
}

// Gathers all differing items into one question instead of asking for each. Differences are shown
// as line minus note, so 330.00 against 332.00 reads -2.00.
bool NfeXmlImport::checkRounding(const QList<Item>& items) {
    QStringList lines;
    for (const Item& item : items)
        if (item.valorLinha != item.valorNota)
            lines << item.rotulo + ": " + qtd(item).toString(2) + " x " + unitario(item).toString(2) + " = " +
                         item.valorLinha.toString(2) + "; na NF-e " + item.valorNota.toString(2) +
                         " (diferença de " + (item.valorLinha - item.valorNota).toString(2) + ")";
    if (lines.isEmpty()) return true;
    return Confirma(
               "A Compra guarda a quantidade e o valor unitário com duas casas decimais, e o valor destes "
               "itens não fica igual ao da NF-e:\n\n" +
               lines.join("\n") + "\n\nDeseja importar a NF-e assim mesmo?") == Answer::Sim;
}

namespace {

// value / quantity in cents, rounded once, half away from zero (quantity above zero).
db::Money quociente(db::Money value, db::Money quantity) {
    // Both figures carry the same scale, which cancels out in the division, and the factor 100
    // leaves cents. The 128-bit type keeps the products from overflowing 64 bits.
    const __int128 num = __int128(value.units()) * 100;
    const __int128 den = quantity.units();
    const __int128 magnitude = num < 0 ? -num : num;
    // Adding half the divisor before dividing rounds halves up, and working on the magnitude does
    // the same for negatives: 0.25 / 2.00 gives 0.13 and -0.25 / 2.00 gives -0.13.
    const __int128 cents = (magnitude * 2 + den) / (den * 2);
    return db::Money::fromScaled(qint64(num < 0 ? -cents : cents), -2);
}

// Adds the tax columns of another item of the line: amounts summed, rates and codes kept. A column may
// be written twice, the last write counting.
void addColumns(NfeColumns& columns, const NfeColumns& other) {
    for (qsizetype i = 0; i < other.size(); ++i) {
        const NfeColumn& c = other[i];
        // If the other item wrote VL_ICMS as 5.00 and later as 7.00, only 7.00 may be added,
        // because the first was overwritten.
        bool later = false;
        for (qsizetype j = i + 1; j < other.size() && !later; ++j)
            later = other[j].name == c.name;
        if (later) continue;
        // Searched from the end so that the entry changed is the one that counts. A column the
        // line lacks is appended as it is.
        qsizetype own = columns.size() - 1;
        while (own >= 0 && columns[own].name != c.name)
            --own;
        if (own < 0)
            columns.append(c);
        else if (NfeTaxMapping::isAmount(c.name))
            columns[own].value =
                QVariant::fromValue(columns[own].value.value<db::Money>() + c.value.value<db::Money>());
    }
}

} // namespace

// Makes one line per product, in order of first appearance. The first item supplies what is not
// added up: CFOP, NCM, additional text, tax rates and codes.
QList<NfeXmlImport::Item> NfeXmlImport::joinItems(const QList<Item>& items) {
    QList<Item> lines;
    // Holds positions rather than pointers, because appending to lines may move its elements.
    QHash<int, qsizetype> lineOf;
    for (const Item& item : items) {
        const auto found = lineOf.constFind(item.produto);
        if (found == lineOf.constEnd()) {
            lineOf.insert(item.produto, lines.size());
            lines.append(item);
            continue;
        }
        Item& line = lines[*found];
        line.numeros += item.numeros;
        line.valorNota += item.valorNota;
        // quantity, discount, freight, insurance and other expenses added; the unit price below
        for (qsizetype i = 0; i < line.valores.size(); ++i)
            if (i != 1)
                line.valores[i].value = QVariant::fromValue(line.valores[i].value.value<db::Money>() +
                                                            item.valores[i].value.value<db::Money>());
        addColumns(line.tributos, item.tributos);
    }
    QStringList joined;
    for (Item& line : lines) {
        // A line made from a single item keeps its own unit price, and the user gets no message
        // about it.
        if (line.numeros.size() < 2) continue;
        // Divides the note's summed value, not the rounded line values: 2 at 5.00 and 1 at 6.00
        // make 16.00 / 3 = 5.33. The line is then worth 3 x 5.33 = 15.99, and the message shows
        // the difference of -0.01.
        line.valores[1].value = QVariant::fromValue(quociente(line.valorNota, qtd(line)));
        line.valorLinha = RoundN(qtd(line) * unitario(line), 2);
        const QString itens =
            line.numeros.mid(0, line.numeros.size() - 1).join(", ") + " e " + line.numeros.last();
        line.rotulo = "Itens " + itens + " da NF-e: " + line.fields->value("xProd").trimmed();
        QString text = line.rotulo + ": Qtd. " + qtd(line).toString(2) + " x Vl. Unit. " +
                       unitario(line).toString(2) + " = " + line.valorLinha.toString(2);
        if (line.valorLinha != line.valorNota)
            text += "; na NF-e " + line.valorNota.toString(2) + " (diferença de " +
                    (line.valorLinha - line.valorNota).toString(2) + ")";
        joined << text;
    }
    if (!joined.isEmpty())
        Mensagem("A Compra não aceita o mesmo produto em duas linhas: os itens abaixo são do mesmo produto e "
                 "serão lançados numa só linha, com as quantidades e os valores somados e o valor unitário "
                 "dado pela divisão do valor pela quantidade.\n\n" +
                     joined.join("\n"),
                 MessageKind::Alerta);
    return lines;
}

// After joinItems the list itself has no repeats, so what this mainly catches is a product already
// on the purchase from before the import.
bool NfeXmlImport::checkProducts(const QList<Item>& items) {
    QSet<int> seen;
    const int compra = compra_.Codigo_Compra();
    for (const Item& item : items) {
        bool repeated = seen.contains(item.produto);
        seen.insert(item.produto);
        // With code 0 no stored lines are looked up, and only repeats within the list count.
        if (!repeated && compra != 0) {
            db::Query q(database_, &catalogo_);
            q.setSQL(kProdutoNaCompra);
            q.ParamByName("compra").setAsInteger(compra);
            q.ParamByName("produto").setAsInteger(item.produto);
            q.Open();
            repeated = q.Fields(0).AsInteger() > 0;
        }
        if (repeated) {
            refuse(PurchaseLineRules::kProdutoRepetido + "\n\n" + item.rotulo);
            return false;
        }
    }
    return true;
}

// Depends on the totals set by checkHeader. The receipt date is today's and the invoice date is
// the note's issue date; the XML goes in whole, while other texts are cut to their column widths.
NfeColumns NfeXmlImport::headerColumns(const NfeFields& h, int codFornecedor, const QString& xml) {
    return {{"CHFORNECEDOR", codFornecedor},
            {"NUM_NF", texto(h.value("nNF"), 15)},
            {"MODELO", texto(h.value("mod"), 2)},
            {"SERIE", texto(h.value("serie"), 3)},
            {"DATA_RECEBIMENTO", os::Clock::today()},
            {"DT_FATURAMENTO", Data_Emissao(h)},
            {"INFCLP_Z03", texto(h.value("infCpl"), 32765)},
            {"MODFRETE_X02", texto(h.value("modFrete"), 1)},
            {"IDNFE", texto(Chave_Acesso(h), 300)},
            {"DHRECBTO", texto(h.value("dhRecbto"), 300)},
            {"NPROT", texto(h.value("nProt"), 300)},
            {"XML_NFE_ENTRADA", xml},
            {"CRT_C21", texto(h.value("CRT"), 1)},
            // typed on a purchase: the note's totals, so that the purchase is worth the note
            {"VALOR_IPI", QVariant::fromValue(ipi_)},
            {"BASE_ICMS_ST", QVariant::fromValue(baseSt_)},
            {"VALOR_ICMS_ST", QVariant::fromValue(st_)}};
}
