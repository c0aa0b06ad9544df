# The layers of src and what each may include: the one table of the layering rules.
# The test "layering" (cmake/KontrolaVrstev.cmake) reads every source of src and fails
# on an include of a folder or a Qt module that its folder's row does not allow (in any
# spelling), on a folder that has no row, on a row without a folder and on two folders
# that reach each other. The layer libraries may link only what their row allows
# (cmake/VrstvyKnihoven.cmake). A file belongs to the longest folder listed that holds it;
# a folder may always include itself.
#
# velo_layer(<folder> [USES <folders>...] [QT <Qt modules>...] [TEMPORARY <folders>...])
#   TEMPORARY: allowed for now, to be removed (each entry says why it is still there).

# The core: QtCore only.
velo_layer(platform QT QtCore)
velo_layer(data USES platform QT QtCore)
velo_layer(export USES platform data QT QtCore)
# checks gets the precinct data file's records through a loader it is handed
# (NacitaniDat), so it needs no export layer.
velo_layer(checks USES platform data QT QtCore)
# The vocabulary of both programs' workflows (messages, questions, a step's result).
velo_layer(postup QT QtCore)
velo_layer(setup USES platform data export postup QT QtCore)
# What the typing leaves beside the data file: the field journal and the second entry's note.
velo_layer(entrylog USES platform data export QT QtCore)
# The workflow logic under the main window and under the entry form.
velo_layer(shell/core USES platform data export entrylog checks postup QT QtCore)
velo_layer(entry/core USES platform data export entrylog checks postup shell/core QT QtCore)

# Printing: QtGui, no widgets.
velo_layer(print USES platform data checks QT QtCore QtGui)

# Widgets.
velo_layer(platform/widgets USES platform QT QtCore QtGui QtWidgets)
velo_layer(print/preview USES platform platform/widgets data checks print
  QT QtCore QtGui QtWidgets QtPrintSupport)
# The main window knows nothing of the entry form; the entry form's joining to the main
# window (PorizeniDat) is the one place that knows both.
velo_layer(shell USES platform platform/widgets data export checks print print/preview shell/core
  QT QtCore QtGui QtWidgets QtPrintSupport)
velo_layer(entry USES platform platform/widgets data export checks print print/preview shell shell/core entry/core
  QT QtCore QtGui QtWidgets QtPrintSupport)
# The setup program's form.
velo_layer(setup/form USES platform platform/widgets data export checks print print/preview postup setup
  QT QtCore QtGui QtWidgets QtPrintSupport)

# The programs: thin main() files.
# Velomir joins the entry form to the main window.
velo_layer(apps/Velomir USES platform platform/widgets shell entry QT QtCore QtGui QtWidgets)
velo_layer(apps/Velinst USES platform platform/widgets print setup setup/form QT QtCore QtGui QtWidgets)
# The receiving point's stand-in program of the installation media.
velo_layer(apps/Velosber USES platform platform/widgets QT QtCore QtGui QtWidgets)
# The command-line tool: no widgets.
velo_layer(apps/zqtool USES platform data export checks print postup setup shell/core entry/core QT QtCore QtGui)
