# A two-folder tree for the test of the layer check: "nahore" may use "dole", not back.
velo_layer(dole QT QtCore)
velo_layer(nahore USES dole QT QtCore QtGui QtWidgets)
