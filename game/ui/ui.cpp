// The presentation's units join here as they are built.
