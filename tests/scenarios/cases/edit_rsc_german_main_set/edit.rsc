de/main.rsrc
