// placeholder until the program lands
