en/main.rsrc
