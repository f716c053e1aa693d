#pragma once

#include "LtModeloU.h"

#include <QDateTime>

// The requests between users as one user sees them: the lists differ in their side (author or recipient),
// their fixed condition and the other user's column.
class TFLtPendenciaBase : public TFLtModelo {
    Q_OBJECT
public:
    // The data module's checks: the new list shows the rows of `sql` (:LOG the user, :data the moment)
    // in place of its own; the check marks them itself.
    void showDeliverable(const QString& sql, const QDateTime& data);
    // Installs the data module's hook that hands its checks' rows to these lists.
    static void installListSetup();

protected:
    // `condition` ends where the user key goes; the author's list is the one that writes and deletes.
    TFLtPendenciaBase(const ListSpec& spec, const QString& condition, bool authorsList);
    void FormShow() override;
    void spIncluirClick() override;
    void spExcluirClick() override;
    // A request list: the author's side joins the recipient's name as NOME_ENVIO, the recipient's side the
    // author's as NOME_ENVIADO; `columns` follow the three moments and the kind.
    static ListSpec requestSpec(const QString& caption, int screen, const QString& editor, bool authorSide,
                                const QString& condition, const QString& kindTitle,
                                const QList<ListColumn>& columns);

private:
    void applyColumns();
    void openDeliverable();

    QString condition_;
    bool authorsList_;
    QList<ListColumn> columns_;
    QString deliverableSql_;
    QDateTime deliverableData_;
};

// The requests the user wrote.
class TFLtPendencia : public TFLtPendenciaBase {
    Q_OBJECT
public:
    TFLtPendencia();
    static const ListSpec& Spec();
};

// Requests delivered to the user, not yet carried out.
class TFLtPendencia_Recebe : public TFLtPendenciaBase {
    Q_OBJECT
public:
    TFLtPendencia_Recebe();
    static const ListSpec& Spec();
};

// Requests delivered to the user and carried out.
class TFLtPendencia_RecebeFim : public TFLtPendenciaBase {
    Q_OBJECT
public:
    TFLtPendencia_RecebeFim();
    static const ListSpec& Spec();
};

// The user's requests that were carried out and confirmed.
class TFLtPendencia_Realizado : public TFLtPendenciaBase {
    Q_OBJECT
public:
    TFLtPendencia_Realizado();
    static const ListSpec& Spec();
};
