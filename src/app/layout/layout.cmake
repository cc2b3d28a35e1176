# Proportional layout of the resizable windows.
