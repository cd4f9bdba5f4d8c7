# The compiled help README.
