#pragma once

#include "Ui/ViewController.h"

#include <QStringList>

// A screen that writes its lifecycle calls to a log shared by several screens, as "name:hook".
class RecordingViewController : public ViewController {
    Q_OBJECT
public:
    RecordingViewController(const QString& name, QStringList* log, QWidget* parent = nullptr);

    QString name;
    int layoutCount = 0;

    // The hooks this screen received, without the name.
    QStringList hooks() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void record(const char* hook);
    QStringList* m_log;
    QStringList m_own;
};
