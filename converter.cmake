# converter targets
