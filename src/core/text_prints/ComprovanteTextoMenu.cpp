/*
 * Builds the receipt entries of a print menu from the table of receipt kinds and links each one to
 * printing; the document's key is asked for when an entry is triggered, not when the menu is
 * built.
 */
#include "ComprovanteTextoMenu.h"

#include <QAction>
#include <QMenu>

QList<QAction*> addReceiptEntries(QMenu* menu, DocumentoComprovante documento, std::function<int()> numero,
                                  std::function<void(const std::function<void()>&)> guard) {
    QList<QAction*> added;
    for (const MembroComprovante& membro : membrosComprovante()) {
        if (membro.tipo == TipoComprovante::Termica76 || membro.tipo == TipoComprovante::Matricial76)
            added << menu->addSeparator();
        QAction* a = menu->addAction(QString::fromUtf8(membro.caption));
        a->setObjectName(QString::fromLatin1(membro.nome));
        const TipoComprovante tipo = membro.tipo;
        // Copies are captured because the entries outlive this call; the inner lambda captures by
        // reference, so guard must run it before returning.
        QObject::connect(a, &QAction::triggered, menu, [documento, numero, guard, tipo] {
            guard([&] {
                const int codigo = numero();
                if (codigo != 0) Imprime_Comprovante_Texto(documento, codigo, tipo);
            });
        });
        added << a;
    }
    // Nothing in the program shows them.
    for (QAction* a : added) {
        a->setVisible(false);
        a->setEnabled(false);
    }
    return added;
}
