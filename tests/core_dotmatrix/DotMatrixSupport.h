#pragma once

#include "PreviewMatricialU.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// Expected page files, kept as bytes.
inline QByteArray goldenFile(const QString& name) {
    QFile f(QStringLiteral(VELK_SOURCE_DIR "/tests/core_dotmatrix/golden/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Replaces the preview's save and print dialogs for one test.
class PreviewDialogs {
public:
    PreviewDialogs() {
        previousSave_ = TFPreviewMatricial::setSaveFileChooser([this](QWidget*) {
            ++saveAsked;
            return savePath;
        });
        previousPrint_ =
            TFPreviewMatricial::setPrintChooser([this](QWidget*, TFPreviewMatricial::PrintChoice& c) {
                offered << c.printer + "/" + QString::number(c.copies);
                if (!acceptPrint) return false;
                if (!printer.isNull()) c.printer = printer;
                if (copies >= 0) c.copies = copies;
                return true;
            });
    }
    ~PreviewDialogs() {
        TFPreviewMatricial::setSaveFileChooser(previousSave_);
        TFPreviewMatricial::setPrintChooser(previousPrint_);
    }

    QString savePath; // empty: the save dialog is cancelled
    int saveAsked = 0;
    bool acceptPrint = true;
    QString printer;     // null: keep the printer offered
    int copies = -1;     // below 0: keep the copies offered
    QStringList offered; // "printer/copies" offered by each print dialog

private:
    TFPreviewMatricial::SaveFileChooser previousSave_;
    TFPreviewMatricial::PrintChooser previousPrint_;
};
