#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QString>

// Application base with an id and an activation window. Only one instance
// runs (main takes the lock before constructing it), so there is no
// messaging between instances and no local socket.
class QtSingleApplication : public QApplication
{
    Q_OBJECT
public:
    QtSingleApplication(const QString& appId, int& argc, char** argv);

    QString id() const { return m_id; }
    void setActivationWindow(QWidget* window);
    QWidget* activationWindow() const { return m_activationWindow; }

public slots:
    // Brings the activation window up: out of its minimised state, raised
    // and active.
    void activateWindow();

private:
    QString m_id;
    QPointer<QWidget> m_activationWindow;
};
