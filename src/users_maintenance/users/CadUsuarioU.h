#pragma once

#include "CadModeloU.h"

class QFrame;
class QLineEdit;
class TLookupField;
namespace ui {
class DbRadioGroup;
}

// Users: login, name, password digest, group and the linked contact.
class TFCadUsuario : public TFCadModelo {
    Q_OBJECT
public:
    TFCadUsuario();
    static const EditorSpec& Spec();

    // LOGIN and NOME as last read or saved; the uniqueness checks compare against them.
    QString Login_Carregado;
    QString Nome_Carregado;

    ui::DbEdit* edLogin = nullptr;
    ui::DbEdit* edCodigo = nullptr;
    ui::DbEdit* edNome = nullptr;
    QLineEdit* ED_SENHA = nullptr;
    ui::DbEdit* db_senha = nullptr; // hidden: the digest
    TLookupField* lkGrupo = nullptr;
    ui::DbRadioGroup* rgAtivo = nullptr;
    ui::DbEdit* edDataHora = nullptr;
    QFrame* Panel1 = nullptr; // the contact
    TLookupField* lkVendedor = nullptr;

    void acSalvarExecute() override;
    // Only an administrator deletes users, here as in the list.
    void acExcluirExecute() override;

    static inline const QString Msg_Outro_Usuario =
        QStringLiteral("Somente um administrador pode alterar o cadastro de outro usuário!");

protected:
    void FormShow() override;
    bool FormKeyPress(QKeyEvent* e) override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    void openRecord() override;
    void openNavigationRow() override;
    // Anyone but an administrator works on his own row only.
    QString Recusa_Registro(const QVariant& key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The type of the record's group, empty without one.
    QString tipoGrupo();
    // The contact panel and its requirement by the record's group; the contact search by its type.
    static bool pedeContato(const QString& tipo);
    void mostraContato(bool exigido);
    void configuraPesquisaContato(const QString& tipo);
    void grupoAlterado();
    // After a record was read: the loaded login and name, the contact panel by the group's type.
    void registroLido();
    void guardaCarregados();
    // True when a user other than `codigo` already has the value in the column.
    bool existeOutro(const QString& sql, const QString& login, const QString& nome);
};
