#pragma once

#include "export/ExportDat.h"
#include "platform/VyjimatelneJednotky.h"

#include <QDialog>

class PostupOkrsku;
class QComboBox;
class TZ_infoE_F;

// The export dialog: the user picks a removable volume or the program's Export folder,
// and the checked precinct data file is copied there.
class TZ_ExportDat_F : public QDialog
{
    Q_OBJECT
public:
    TZ_ExportDat_F(TZ_infoE_F *info, QWidget *parent = nullptr);

    // Whose data file of which council type to export; set before each show.
    void nastav(PostupOkrsku *postup, int typZastup);
    void setJednotky(const platform::VyjimatelneJednotky &jednotky) { m_jednotky = jednotky; }

    // True after a successful copy in the last show.
    bool ExportProveden() const { return m_exportProveden; }
    QComboBox *seznam() const { return m_seznam; }

signals:
    // F1 in the dialog.
    void napovedaPozadana();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void naplnSeznam();
    void ulozit();
    void zrusit();

    TZ_infoE_F *m_info;
    QComboBox *m_seznam;
    QList<CilExportu> m_cile;
    platform::VyjimatelneJednotky m_jednotky = platform::VyjimatelneJednotky::zProstredi();
    PostupOkrsku *m_postup = nullptr;
    int m_typ = 1;
    bool m_exportProveden = false;
};
