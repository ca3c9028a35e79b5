# Install and export rules of the library.
