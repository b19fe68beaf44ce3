#pragma once
// The scanner's source choice ("Select Twain Source..."): the scanners found, one chosen.
#include <QListWidget>
#include <QPushButton>

#include "platform/Form.h"
#include "platform/acquire/Scanner.h"

class ScannerSourceDialog : public quendra::Form {
    Q_OBJECT
public:
    explicit ScannerSourceDialog(const QList<quendra::ScannerDevice>& devices, const QString& current);

    QListWidget* lstSources = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    bool Cancelled = true;
    // The device name of the chosen entry (empty when none).
    QString chosen() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QList<quendra::ScannerDevice> devices_;
};
