/*
 * Builds printed fiscal notes row by row in a scratch database. A note is put together from the
 * outside in: nota() writes the header, folha() adds a sheet to it, and linha() binds a product or
 * service line to that sheet, with the caller carrying the keys from one step to the next.
 * config() and item() write and read settings, and folhas() reads back the numbering of a note's
 * sheets.
 */
#pragma once

#include "CoreFixture.h"

// A private database with one customer, one carrier, a product, a catalogue service and operation
// natures, for the printed fiscal note.
class NotaImpTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Key 9101 serves the customer, the product and the service, each in its own table; nota()
        // and linha() write it out literally.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (9101, "
             "'OFICINA DO ZE MECANICA E AUTO PECAS LTDA ME', 'ZE', 1)");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (9102, "
             "'TRANSPORTES RAPIDO', 'RAPIDO', 2)");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE, PRECOCOMPRA, SITUACAO) VALUES (9101, "
             "'PASTILHA DE FREIO DIANTEIRA CERAMICA COM SENSOR', 1, 10, 'A')");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, SITUACAO) VALUES (9101, 'ALINHAMENTO', 'A')");
    }
    // The lowest nature key, or 0 when the table is empty.
    int natureza() { return scalar("SELECT MIN(CODIGO) FROM TBL_NATUREZA_OP").toInt(); }
    // A saved note of a type, with the key given.
    void nota(int codigo, const QString& tipo, const QString& extras = {}, const QString& valores = {}) {
        // `extras` and `valores` each start with a comma and must match in number, since they
        // extend the column list and the value list separately.
        exec(QString("INSERT INTO TBL_NF (CODIGO, TIPO, SITUACAO, CHNATUREZA_OP, CHCLIENTE, DATA_EMISSAO, "
                     "CHUSUARIO%1) VALUES (%2, '%3', 'A', %4, 9101, '2026-12-01', 1%5)")
                 .arg(extras)
                 .arg(codigo)
                 .arg(tipo)
                 .arg(natureza())
                 .arg(valores));
    }
    void config(const QString& item, const QString& valor) {
        // MATCHING makes the item name decide between update and insert, so setting an item twice
        // keeps one row with the last value.
        exec(QString("UPDATE OR INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('%1', '%2') "
                     "MATCHING (ITEM_CONFIG)")
                 .arg(item, valor));
    }
    // An item that is not stored reads as an empty string, the same as one stored empty.
    QString item(const QString& nome) {
        return scalar(QString("SELECT VALOR_CONFIG FROM TBL_CONFIG WHERE ITEM_CONFIG = '%1'").arg(nome))
            .toString();
    }
    void folha(int codigo, int nota, int numNf, const QString& impressa = "N",
               const QString& cancelada = "N") {
        // `numNf` fills both numbers: folha(1, 5, 120) gives sheet key 1 of note 5 the NUM_NF 120
        // and the NUM_FORMULARIO 120.
        exec(QString("INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA) "
                     "VALUES (%1, %2, %2, %3, '%4', '%5')")
                 .arg(codigo)
                 .arg(numNf)
                 .arg(nota)
                 .arg(impressa, cancelada));
    }
    // A product or service line bound to a sheet, as the line windows post it.
    void linha(int nota, int folha, bool produto) {
        if (produto)
            exec(QString("INSERT INTO TBL_PECA_NF (CHNF, CHPRODUTO, QTD, VL_UNIT, PORC_ICMS, CHFORMULARIO) "
                         "VALUES (%1, 9101, 1, 10, 18, %2)")
                     .arg(nota)
                     .arg(folha));
        else
            exec(QString(
                     "INSERT INTO TBL_SERVICO_NF (CHNF, CHSERVICO, QTD, VL_UNIT, CHFORMULARIO) VALUES (%1, "
                     "9101, 1, 50, %2)")
                     .arg(nota)
                     .arg(folha));
    }
    // Sheets of a note: NUM_NF/NUM_FORMULARIO, by NUM_NF.
    QStringList folhas(int nota) {
        // A row reads like "120|120"; a note without sheets gives an empty list.
        return rows(
            QString("SELECT NUM_NF, NUM_FORMULARIO FROM TBL_FORMULARIO WHERE CHNF = %1 ORDER BY NUM_NF")
                .arg(nota));
    }
};
