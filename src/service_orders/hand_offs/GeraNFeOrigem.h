#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class TFCadDocumento;

// What a document editor asks its NF-e with: the button right, its own messages and line source, the
// origin letter the NF-e editor imports from and the tab of the NF-e editor it hides.
struct NFeRequestConfig {
    int tela = 0;                    // screen of the button right
    QString botao = "sbNF";          // name of the button right
    QString semMovimento;            // the movement is required first
    QString linhasSql;               // the document's product lines: CHPRODUTO, parameter :DOC
    QString semLinhas;               // the document has no product line
    QString origem;                  // Origem of the NF-e editor: "O" order, "V" sale
    QString abaOculta = "TabSheet2"; // tab of the NF-e editor hidden
    QString colMovimento = "CHCOD_MOVIMENTO";
    QString colNFe = "CHNF_2";
    QString colNFeExcluida = "NFEDEL_CODIGO";
    QString colCliente = "CHCLIENTE";
};

// "Gera N.F." of a document editor and its NF-e status panel. The NF-e editor (TFCadNfe_saida) is
// reached through the form registry; it builds the note from the document and writes CHNF_2 itself.
class GeraNFeOrigem : public QObject {
    Q_OBJECT
public:
    static const QString kEditor;
    static const QString kQuestao;
    static const QString kNaoCriada;

    GeraNFeOrigem(TFCadDocumento* editor, NFeRequestConfig config, QPushButton* sbNF, QLabel* pnNFe);

    // Rights, movement, save, the checks, then the document's note opened or a new one asked for.
    void Gera_NFe_Origem();
    // A document was shown or re-read: the status follows a changed CHNF_2.
    void Documento_Mostrado();

    // Caption and panel colour (a style sheet colour) of a note's STATUS_NFE_CURTO; none for other codes.
    struct Status {
        QString caption;
        QString cor;
    };
    static std::optional<Status> status(const QString& codigo);

private:
    void dbeChNF2Change(int nota);
    int nota() const;

    TFCadDocumento* editor_;
    NFeRequestConfig config_;
    QPushButton* sbNF_;
    QLabel* pnNFe_;
    int lastNota_ = -1; // none shown yet: the first document shown sets the status, with or without a note
};
