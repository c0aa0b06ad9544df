#pragma once

#include <QWidget>

// The two pictures of the main window, drawn rather than shipped as image files:
// an emblem (a ballot box with a ballot) in the centre and a small logo at the top right.
class ZnakVoleb : public QWidget
{
    Q_OBJECT
public:
    enum class Druh { Znak, Logo };
    explicit ZnakVoleb(Druh druh, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Druh m_druh;
};
